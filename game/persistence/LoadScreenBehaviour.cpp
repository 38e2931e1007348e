#include "game/persistence/LoadScreenBehaviour.h"

#include "engine/app/PersistentDataFolder.h"
#include "engine/base/Log.h"
#include "engine/content/Packs.h"
#include "engine/content/Registration.h"
#include "engine/object/SceneObject.h"
#include "engine/object/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "game/core/AppContext.h"
#include "game/core/SceneBuildIndex.h"
#include "game/loca/LocaManager.h"
#include "game/persistence/GameManager.h"
#include "game/persistence/SavedGameDetails.h"
#include "game/presentation/SoundManager.h"
#include "game/story/LevelList.h"
#include "game/story/StoryExtensions.h"

YANDREL_REGISTER_COMPONENT(yandrel::LoadScreenBehaviour, YFIELD(_image), YFIELD(_loadButton), YFIELD(_menuButton),
                           YFIELD(_continueViews), YFIELD(_cannotContinueMessage), YFIELD(_details))

namespace yandrel {
namespace {

// The paper tone of an empty picture frame: a saved level without a picture.
constexpr engine::Color kNoPictureColor{0.85f, 0.80f, 0.71f, 1.0f};

const PlayerProfileModel* Profile(const engine::World& world) {
    const GameManager* game = world.FindFirst<GameManager>();
    return game ? game->PlayerProfile() : nullptr;
}

std::string Text(const char* locaId) {
    return AppContext::LocaManager ? AppContext::LocaManager->Get(locaId) : std::string();
}

void Fill(std::string& text, const std::string& name, const std::string& value) {
    const std::string mark = "{" + name + "}";
    for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + value.size()))
        text.replace(at, mark.size(), value);
}

// "Saved 2027-01-04 at 18:10 · played 12 min", in the profile's language.
std::string DetailsText(const SavedGameDetails& details) {
    std::string text = Text(SavedGameDetails::DETAILS_LOCA_ID);
    Fill(text, "0", details.Date());
    Fill(text, "1", details.Time());
    Fill(text, "2", SavedGameDetails::PlayedText(details.playedSeconds));
    return text;
}

}  // namespace

void LoadScreenBehaviour::OnCreate() {
    const PlayerProfileModel* own = Profile(world());
    const std::string folder = engine::PersistentDataFolder::Path() + "/";
    // Without a save of the player's own the screen offers the autosave, in the same checks.
    std::optional<SavedGameDetails> details;
    _autosave.reset();
    if (own && !SavedGameCheck::HasSavedGame(*own)) {
        if ((details = SavedGameDetails::Read(folder + SavedGameDetails::AUTOSAVE_FILE_NAME))) {
            _autosave = std::make_shared<PlayerProfileModel>(*own);
            _autosave->SavedLevelId = details->levelId;
            _autosave->AcceptedDecisionsId = details->accepted;
            _autosave->HasSavedInTutorial = details->inTutorial;
        }
    }
    const PlayerProfileModel* profile = _autosave ? _autosave.get() : own;
    _shown = profile;
    std::string fault;
    const engine::AssetRef<LevelList> levelList = Extensions::LoadLevelList(fault);
    if (!levelList) engine::Log::Error("LoadScreenBehaviour.OnCreate(): " + fault);

    const std::string saved = profile && profile->SavedLevelId ? *profile->SavedLevelId : std::string();
    if (levelList) {
        _picture = Extensions::FindScreenshot(saved, *levelList);
        // On the web the picture comes in the saved level's pack, which continuing needs next.
        if (const auto level = Extensions::FindLevelWithPrefix(saved, *levelList))
            _picturePack = engine::Packs::OfLevel(level.name());
    }
    _savedLevelId = saved;
    if (engine::Image* image = _image.get()) _authoredColor = image->color();
    if (!_picturePack.empty() && engine::Packs::Request(_picturePack) == engine::Packs::State::LOADING) {
        if (engine::Image* image = _image.get()) image->SetColor(kNoPictureColor);
    } else {
        ShowPicture();
    }

    if (!profile || !SavedGameCheck::HasSavedGame(*profile)) {
        engine::Log::Warning("LoadScreenBehaviour.OnCreate(): The profile holds no saved game; there is nothing to continue");
    } else {
        _problems = SavedGameCheck::Check(*profile);
        _canContinue = _problems.empty();
        for (const SavedGameProblem& problem : _problems)
            engine::Log::Warning("LoadScreenBehaviour.OnCreate(): The saved game cannot be continued: " + problem.text);
    }
    // Decided before the views are created: a text for a level this story does not hold
    // would only show the text table's fallback.
    for (auto& view : _continueViews) {
        if (engine::SceneObject* o = view.get()) o->SetActive(_canContinue);
    }
    if (engine::SceneObject* message = _cannotContinueMessage.get()) message->SetActive(!_canContinue && profile &&
                                                                                        SavedGameCheck::HasSavedGame(*profile));

    if (!_autosave && _canContinue) details = SavedGameDetails::Read(folder + SavedGameDetails::FILE_NAME);
    if (!_canContinue) details.reset();
    // Details of another save (one made before the profile's, or for an older profile) would
    // tell the player the wrong time.
    if (details && !details->Describes(*profile)) {
        engine::Log::Info("LoadScreenBehaviour.OnCreate(): The saved game's details describe another save; "
                          "the picture is shown without them");
        details.reset();
    }
    _playedSeconds = details ? static_cast<double>(details->playedSeconds) : 0.0;
    if (engine::Text* text = _details.get()) {
        text->object().SetActive(details.has_value());
        if (details) text->SetText(DetailsText(*details));
    }

    const AppContext* context = world().FindFirst<AppContext>();
    if (SoundManager* sound = context ? context->SoundManager.get() : nullptr) {
        sound->AddSoundToAllButtons({_loadButton.get(), _menuButton.get()});
    } else {
        engine::Log::Error("LoadScreenBehaviour.OnCreate(): there is no sound manager; the buttons stay silent");
    }
    const engine::Handle<LoadScreenBehaviour> self(this);
    if (engine::Button* load = _loadButton.get()) {
        load->onClick.AddListener([self] {
            if (LoadScreenBehaviour* screen = self.get()) screen->LoadGame();
        });
    }
    if (engine::Button* menu = _menuButton.get()) {
        menu->onClick.AddListener([self] {
            if (LoadScreenBehaviour* screen = self.get()) screen->ReturnToMenu();
        });
    }
}

void LoadScreenBehaviour::OnUpdate() {
    if (_picturePack.empty() || _pictureShown) return;
    if (engine::Packs::StateOf(_picturePack) != engine::Packs::State::LOADING) ShowPicture();
}

void LoadScreenBehaviour::ShowPicture() {
    _pictureShown = true;
    engine::Image* image = _image.get();
    if (!image) return;
    const engine::AssetRef<engine::Sprite> picture = _picture.Load();
    image->SetSprite(picture);
    if (picture) {
        image->SetColor(_authoredColor);
        image->SetNativeSize();
    } else {
        image->SetColor(kNoPictureColor);
        engine::Log::Warning("LoadScreenBehaviour.OnCreate(): The level list has no picture named \"" +
                             _savedLevelId + "\"; the load screen shows an empty frame");
    }
    image->object().transform().SetLocalScale(_nativeScale);
    engine::Button* load = _loadButton.get();
    auto* imageRect = image->object().GetComponent<engine::RectTransform>();
    auto* loadRect = load ? load->object().GetComponent<engine::RectTransform>() : nullptr;
    if (imageRect && loadRect) loadRect->sizeDelta = imageRect->sizeDelta;
}

void LoadScreenBehaviour::OnDestroy() {
    for (auto* button : {&_loadButton, &_menuButton}) {
        if (engine::Button* b = button->get()) b->onClick.RemoveAllListeners();
    }
}

void LoadScreenBehaviour::LoadGame() {
    const PlayerProfileModel* profile = _autosave ? _autosave.get() : Profile(world());
    if (!_canContinue || !profile) {
        engine::Log::Info("LoadScreenBehaviour.LoadGame(): There is no saved game that can be continued");
        return;
    }
    AppContext::Load = true;
    AppContext::Tutorial = profile->HasSavedInTutorial;
    AppContext::PlayedSeconds = _playedSeconds;
    AppContext::ContinuedSave = _autosave;
    world().LoadScene(ToInt(SceneBuildIndex::Ingame), engine::LoadSceneMode::Single);
}

void LoadScreenBehaviour::ReturnToMenu() {
    world().LoadScene(ToInt(SceneBuildIndex::MainMenu), engine::LoadSceneMode::Single);
}

}  // namespace yandrel
