#include "game/persistence/LoadScreenBehaviour.h"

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
#include "game/persistence/GameManager.h"
#include "game/presentation/SoundManager.h"
#include "game/story/LevelList.h"
#include "game/story/StoryExtensions.h"

YANDREL_REGISTER_COMPONENT(yandrel::LoadScreenBehaviour, YFIELD(_image), YFIELD(_loadButton), YFIELD(_menuButton),
                           YFIELD(_continueViews), YFIELD(_cannotContinueMessage))

namespace yandrel {
namespace {

// The paper tone of an empty picture frame: a saved level without a picture.
constexpr engine::Color kNoPictureColor{0.85f, 0.80f, 0.71f, 1.0f};

const PlayerProfileModel* Profile(const engine::World& world) {
    const GameManager* game = world.FindFirst<GameManager>();
    return game ? game->PlayerProfile() : nullptr;
}

}  // namespace

void LoadScreenBehaviour::OnCreate() {
    const PlayerProfileModel* profile = Profile(world());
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
    const PlayerProfileModel* profile = Profile(world());
    if (!_canContinue || !profile) {
        engine::Log::Info("LoadScreenBehaviour.LoadGame(): There is no saved game that can be continued");
        return;
    }
    AppContext::Load = true;
    AppContext::Tutorial = profile->HasSavedInTutorial;
    world().LoadScene(ToInt(SceneBuildIndex::Ingame), engine::LoadSceneMode::Single);
}

void LoadScreenBehaviour::ReturnToMenu() {
    world().LoadScene(ToInt(SceneBuildIndex::MainMenu), engine::LoadSceneMode::Single);
}

}  // namespace yandrel
