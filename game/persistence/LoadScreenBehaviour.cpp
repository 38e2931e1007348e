#include "game/persistence/LoadScreenBehaviour.h"

#include "engine/app/Application.h"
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

#include <algorithm>
#include <array>
#include <span>

YANDREL_REGISTER_COMPONENT(yandrel::LoadScreenBehaviour, YFIELD(_image), YFIELD(_loadButton), YFIELD(_menuButton),
                           YFIELD(_continueViews), YFIELD(_cannotContinueMessage), YFIELD(_details),
                           YFIELD(_autosaveCard), YFIELD(_newStoryButton))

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

// The same parts of a card, found by their names under it.
template <class T>
engine::Handle<T> PartOf(engine::SceneObject* card, std::string_view path) {
    engine::SceneObject* at = card;
    while (at && !path.empty()) {
        const size_t slash = path.find('/');
        at = at->FindChild(path.substr(0, slash));
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    if (!at) return {};
    if constexpr (std::is_same_v<T, engine::SceneObject>) {
        return engine::Handle<engine::SceneObject>(at);
    } else {
        return engine::Handle<T>(at->GetComponent<T>());
    }
}

engine::RectTransform* RectOf(engine::SceneObject* o) { return o ? o->GetComponent<engine::RectTransform>() : nullptr; }

// A card whose save cannot be continued holds its heading and the message only.
constexpr float kMessageCardHeight = 236.0f;

}  // namespace

bool LoadScreenBehaviour::CanContinue() const { return _slots[0].save ? _slots[0].canContinue : _slots[1].canContinue; }

const PlayerProfileModel* LoadScreenBehaviour::SaveShownAt(const engine::SceneObject& view) const {
    for (const Slot& slot : _slots) {
        const engine::SceneObject* card = slot.card.get();
        for (const engine::SceneObject* at = &view; card && at; at = at->parent()) {
            if (at == card) return slot.save.get();
        }
    }
    return nullptr;
}

void LoadScreenBehaviour::OnCreate() {
    const PlayerProfileModel* own = Profile(world());
    const std::string folder = engine::PersistentDataFolder::Path() + "/";

    Slot& mine = _slots[0];
    mine.image = _image;
    mine.loadButton = _loadButton;
    mine.continueViews = _continueViews;
    mine.cannotContinueMessage = _cannotContinueMessage;
    mine.details = _details;
    if (engine::Image* image = _image.get()) {
        // The card is the picture's parent: the panel under the canvas.
        mine.card = engine::Handle<engine::SceneObject>(image->object().parent());
    }
    if (own) mine.save = std::make_shared<PlayerProfileModel>(*own);

    Slot& autosave = _slots[1];
    autosave.isAutosave = true;
    autosave.card = _autosaveCard;
    engine::SceneObject* card = _autosaveCard.get();
    autosave.image = PartOf<engine::Image>(card, "Picture");
    autosave.loadButton = PartOf<engine::Button>(card, "Picture/LoadButton");
    autosave.continueViews = {PartOf<engine::SceneObject>(card, "LevelText"), PartOf<engine::SceneObject>(card, "Hint")};
    autosave.cannotContinueMessage = PartOf<engine::SceneObject>(card, "CannotContinue");
    autosave.details = PartOf<engine::Text>(card, "Details");
    if (own) {
        if (std::optional<SavedGameDetails> details =
                SavedGameDetails::Read(folder + SavedGameDetails::AUTOSAVE_FILE_NAME)) {
            autosave.save = std::make_shared<PlayerProfileModel>(*own);
            autosave.save->SavedLevelId = details->levelId;
            autosave.save->AcceptedDecisionsId = details->accepted;
            autosave.save->HasSavedInTutorial = details->inTutorial;
            autosave.playedSeconds = static_cast<double>(details->playedSeconds);
            if (engine::Text* text = autosave.details.get()) text->SetText(DetailsText(*details));
        }
    }
    // Without a save of the player's own the card shows the profile's level, if any, and
    // continues nothing, as the screen always did; beside an autosave it is left out.
    const bool ownSave = own && SavedGameCheck::HasSavedGame(*own);
    if (!ownSave && !autosave.save)
        engine::Log::Warning("LoadScreenBehaviour.OnCreate(): The profile holds no saved game; there is nothing to continue");
    if (!ownSave && autosave.save) mine.save.reset();

    std::optional<SavedGameDetails> ownDetails;
    if (ownSave) ownDetails = SavedGameDetails::Read(folder + SavedGameDetails::FILE_NAME);
    // Details of another save (one made before the profile's, or for an older profile) would
    // tell the player the wrong time.
    if (ownDetails && !ownDetails->Describes(*mine.save)) {
        engine::Log::Info("LoadScreenBehaviour.OnCreate(): The saved game's details describe another save; "
                          "the picture is shown without them");
        ownDetails.reset();
    }
    if (ownDetails) {
        mine.playedSeconds = static_cast<double>(ownDetails->playedSeconds);
        if (engine::Text* text = mine.details.get()) text->SetText(DetailsText(*ownDetails));
    }
    const bool ownDetailsShown = ownDetails.has_value();

    for (Slot& slot : _slots) PrepareSlot(slot);
    if (engine::Text* text = mine.details.get()) text->object().SetActive(mine.canContinue && ownDetailsShown);

    // With nothing that can be continued the way on is a new story, offered right here.
    const bool anythingToContinue = _slots[0].canContinue || _slots[1].canContinue;
    const bool anySave = ownSave || _slots[1].save;
    if (engine::Button* button = _newStoryButton.get()) button->object().SetActive(anySave && !anythingToContinue);

    const AppContext* context = world().FindFirst<AppContext>();
    if (SoundManager* sound = context ? context->SoundManager.get() : nullptr) {
        sound->AddSoundToAllButtons(
            {_slots[0].loadButton.get(), _slots[1].loadButton.get(), _menuButton.get(), _newStoryButton.get()});
    } else {
        engine::Log::Error("LoadScreenBehaviour.OnCreate(): there is no sound manager; the buttons stay silent");
    }
    const engine::Handle<LoadScreenBehaviour> self(this);
    for (int i = 0; i < 2; ++i) {
        if (engine::Button* load = _slots[i].loadButton.get()) {
            load->onClick.AddListener([self, i] {
                if (LoadScreenBehaviour* screen = self.get()) screen->LoadGame(screen->_slots[i]);
            });
        }
    }
    if (engine::Button* menu = _menuButton.get()) {
        menu->onClick.AddListener([self] {
            if (LoadScreenBehaviour* screen = self.get()) screen->ReturnToMenu();
        });
    }
    if (engine::Button* start = _newStoryButton.get()) {
        start->onClick.AddListener([self] {
            if (LoadScreenBehaviour* screen = self.get()) screen->StartNewStory();
        });
    }
    Arrange();
}

void LoadScreenBehaviour::PrepareSlot(Slot& slot) {
    engine::SceneObject* card = slot.card.get();
    // The own card stays when there is no save at all: it says so, as the screen always did.
    const bool shown = slot.save || (!slot.isAutosave && !_slots[1].save);
    if (card) card->SetActive(shown);
    if (!shown) return;

    if (slot.save && SavedGameCheck::HasSavedGame(*slot.save)) {
        const std::vector<SavedGameProblem> problems = SavedGameCheck::Check(*slot.save);
        slot.canContinue = problems.empty();
        for (const SavedGameProblem& problem : problems)
            engine::Log::Warning(std::string("LoadScreenBehaviour.OnCreate(): The ") +
                                 (slot.isAutosave ? "autosave" : "saved game") + " cannot be continued: " + problem.text);
    }
    const bool refused = slot.save && SavedGameCheck::HasSavedGame(*slot.save) && !slot.canContinue;
    // Decided before the views are created: a text for a level this story does not hold
    // would only show the text table's fallback.
    for (auto& view : slot.continueViews) {
        if (engine::SceneObject* o = view.get()) o->SetActive(slot.canContinue);
    }
    if (engine::SceneObject* message = slot.cannotContinueMessage.get()) message->SetActive(refused);
    if (slot.isAutosave) {
        if (engine::Text* text = slot.details.get()) text->object().SetActive(slot.canContinue);
    }
    // A save that cannot be continued shows no empty frame: the card holds the message alone.
    if (refused && card) {
        for (const char* part : {"PictureFrame", "Picture"}) {
            if (engine::SceneObject* o = card->FindChild(part)) o->SetActive(false);
        }
        if (engine::RectTransform* rect = RectOf(card)) rect->sizeDelta.y = kMessageCardHeight;
        return;
    }

    std::string fault;
    const engine::AssetRef<LevelList> levelList = Extensions::LoadLevelList(fault);
    if (!levelList) engine::Log::Error("LoadScreenBehaviour.OnCreate(): " + fault);
    const std::string saved = slot.save && slot.save->SavedLevelId ? *slot.save->SavedLevelId : std::string();
    if (levelList) {
        slot.picture = Extensions::FindScreenshot(saved, *levelList);
        // On the web the picture comes in the saved level's pack, which continuing needs next.
        if (const auto level = Extensions::FindLevelWithPrefix(saved, *levelList))
            slot.picturePack = engine::Packs::OfLevel(level.name());
    }
    slot.savedLevelId = saved;
    if (engine::Image* image = slot.image.get()) slot.authoredColor = image->color();
    if (!slot.picturePack.empty() && engine::Packs::Request(slot.picturePack) == engine::Packs::State::LOADING) {
        if (engine::Image* image = slot.image.get()) image->SetColor(kNoPictureColor);
    } else {
        ShowPicture(slot);
    }
}

void LoadScreenBehaviour::OnUpdate() {
    for (Slot& slot : _slots) {
        if (slot.picturePack.empty() || slot.pictureShown) continue;
        if (engine::Packs::StateOf(slot.picturePack) != engine::Packs::State::LOADING) ShowPicture(slot);
    }
    Arrange();
}

void LoadScreenBehaviour::ShowPicture(Slot& slot) {
    slot.pictureShown = true;
    engine::Image* image = slot.image.get();
    if (!image) return;
    const engine::AssetRef<engine::Sprite> picture = slot.picture.Load();
    image->SetSprite(picture);
    if (picture) {
        image->SetColor(slot.authoredColor);
        image->SetNativeSize();
    } else {
        image->SetColor(kNoPictureColor);
        engine::Log::Warning("LoadScreenBehaviour.OnCreate(): The level list has no picture named \"" +
                             slot.savedLevelId + "\"; the load screen shows an empty frame");
    }
    image->object().transform().SetLocalScale(_nativeScale);
    engine::Button* load = slot.loadButton.get();
    auto* imageRect = image->object().GetComponent<engine::RectTransform>();
    auto* loadRect = load ? load->object().GetComponent<engine::RectTransform>() : nullptr;
    if (imageRect && loadRect) loadRect->sizeDelta = imageRect->sizeDelta;
}

// The cards stand between the title and the buttons at the bottom: side by side when the
// canvas is wider than tall, else one above the other, scaled down together when the window
// is too small for them at their own size.
void LoadScreenBehaviour::Arrange() {
    // Asked every frame, so nothing is allocated for it: at most the two cards.
    std::array<engine::SceneObject*, 2> shown{};
    size_t count = 0;
    for (Slot& slot : _slots) {
        engine::SceneObject* card = slot.card.get();
        if (card && card->activeSelf() && RectOf(card)) shown[count++] = card;
    }
    const std::span<engine::SceneObject* const> cards(shown.data(), count);
    engine::SceneObject* first = cards.empty() ? nullptr : cards.front();
    const engine::Canvas* canvas = first ? first->GetComponentInParent<engine::Canvas>() : nullptr;
    if (!canvas || canvas->scaleFactor() <= 0.0f) return;
    // The canvas covers the screen: its size in its own layout units.
    const glm::vec2 size = glm::vec2(engine::Application::ScreenSize()) / canvas->scaleFactor();
    if (size == _arrangedFor || size.x <= 0.0f || size.y <= 0.0f) return;
    _arrangedFor = size;

    constexpr float kTitle = 96.0f;    // the title's band at the top
    constexpr float kButton = 80.0f;   // one button's height
    constexpr float kMargin = 24.0f;
    const engine::Button* newStory = _newStoryButton.get();
    const int buttons = newStory && newStory->object().activeSelf() ? 2 : 1;
    const float bottom = kMargin + buttons * (kButton + 20.0f);
    const glm::vec2 area{size.x - 2.0f * kMargin, size.y - kTitle - bottom - kMargin};
    const bool sideBySide = size.x > size.y && cards.size() > 1;

    glm::vec2 needed{0.0f};
    for (engine::SceneObject* card : cards) {
        const glm::vec2 own = RectOf(card)->sizeDelta;
        if (sideBySide) {
            needed.x += own.x;
            needed.y = std::max(needed.y, own.y);
        } else {
            needed.x = std::max(needed.x, own.x);
            needed.y += own.y;
        }
    }
    const float gaps = _cardGap * static_cast<float>(cards.size() - 1);
    (sideBySide ? needed.x : needed.y) += gaps;
    const float scale = std::clamp(std::min(area.x / needed.x, area.y / needed.y), 0.3f, 1.0f);

    // Centred in the area: positions relative to the canvas's centre, y up.
    const float areaCentreY = (bottom - kTitle) * 0.5f;
    float along = sideBySide ? -needed.x * scale * 0.5f : needed.y * scale * 0.5f;
    for (engine::SceneObject* card : cards) {
        engine::RectTransform* rect = RectOf(card);
        rect->anchorMin = rect->anchorMax = rect->pivot = glm::vec2(0.5f);
        const glm::vec2 own = rect->sizeDelta * scale;
        if (sideBySide) {
            rect->anchoredPosition = {along + own.x * 0.5f, areaCentreY};
            along += own.x + _cardGap * scale;
        } else {
            rect->anchoredPosition = {0.0f, areaCentreY + along - own.y * 0.5f};
            along -= own.y + _cardGap * scale;
        }
        card->transform().SetLocalScale(glm::vec3(scale, scale, 1.0f));
    }
}

void LoadScreenBehaviour::OnDestroy() {
    for (Slot& slot : _slots) {
        if (engine::Button* b = slot.loadButton.get()) b->onClick.RemoveAllListeners();
    }
    for (auto* button : {&_menuButton, &_newStoryButton}) {
        if (engine::Button* b = button->get()) b->onClick.RemoveAllListeners();
    }
}

void LoadScreenBehaviour::LoadGame(const Slot& slot) {
    if (!slot.canContinue || !slot.save) {
        engine::Log::Info("LoadScreenBehaviour.LoadGame(): There is no saved game that can be continued");
        return;
    }
    AppContext::Load = true;
    AppContext::Tutorial = slot.save->HasSavedInTutorial;
    AppContext::PlayedSeconds = slot.playedSeconds;
    // The in-game scene continues the profile's own save unless told otherwise.
    AppContext::ContinuedSave = slot.isAutosave ? slot.save : nullptr;
    world().LoadScene(ToInt(SceneBuildIndex::Ingame), engine::LoadSceneMode::Single);
}

// What the main menu's New story does; nothing here can be continued, so there is nothing
// to ask about.
void LoadScreenBehaviour::StartNewStory() {
    AppContext::Load = false;
    AppContext::Tutorial = false;
    AppContext::ContinuedSave.reset();
    world().LoadScene(ToInt(SceneBuildIndex::Ingame), engine::LoadSceneMode::Single);
}

void LoadScreenBehaviour::ReturnToMenu() {
    world().LoadScene(ToInt(SceneBuildIndex::MainMenu), engine::LoadSceneMode::Single);
}

}  // namespace yandrel
