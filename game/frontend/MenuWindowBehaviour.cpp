/*
 * Drives the main menu. OnCreate notes whether an autosave is there, wires the buttons, and offers
 * the chapters once an ending is in the journal. Starting a game may first pass through a confirm
 * window; StartGameNow then sets the static fields of AppContext that outlast the scene change and
 * loads the game. HasSavedGame decides both whether Continue does anything and how it looks, and
 * the look is checked again every frame.
 */
#include "game/frontend/MenuWindowBehaviour.h"

#include "engine/animation/Tween.h"
#include "engine/app/PersistentDataFolder.h"
#include "engine/base/Log.h"
#include "engine/content/Registration.h"
#include "engine/object/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "game/core/AppContext.h"
#include "game/core/SceneBuildIndex.h"
#include "game/frontend/ConfirmWindowBehaviour.h"
#include "game/frontend/FrontendHelpers.h"
#include "game/frontend/QuitWindowBehaviour.h"
#include "game/persistence/ChaptersWindowBehaviour.h"
#include "game/persistence/GameManager.h"
#include "game/persistence/Journal.h"
#include "game/persistence/SavedGameDetails.h"
#include "game/presentation/SoundManager.h"

YANDREL_REGISTER_COMPONENT(yandrel::MenuWindowBehaviour, YFIELD(_startGameButton), YFIELD(_tutorialButton),
                           YFIELD(_loadButton), YFIELD(_settingsButton), YFIELD(_authorsButton),
                           YFIELD(_quitWindow), YFIELD(_newStoryWindow), YFIELD(_chaptersButton))

namespace yandrel {
namespace {

// A button that cannot be used: its fill (#EFE4D2) and its label (#655E55).
constexpr engine::Color kDisabledFill{0xEF / 255.0f, 0xE4 / 255.0f, 0xD2 / 255.0f, 1.0f};
// The float divisor keeps the fraction that whole numbers would lose: 0x65 is 101, and 101 /
// 255.0f is about 0.396.
constexpr engine::Color kDisabledLabel{0x65 / 255.0f, 0x5E / 255.0f, 0x55 / 255.0f, 1.0f};

}  // namespace

// The autosave is looked up before anything else because the last call here already needs the
// answer through HasSavedGame.
void MenuWindowBehaviour::OnCreate() {
    // Read once: nothing on the main menu writes an autosave, and the look asks every frame.
    _autosaveOnRecord = SavedGameDetails::Read(engine::PersistentDataFolder::Path() + "/" +
                                               SavedGameDetails::AUTOSAVE_FILE_NAME)
                            .has_value();
    const AppContext* context = FrontendHelpers::FindContext(world());
    if (SoundManager* sound = context ? context->SoundManager.get() : nullptr) sound->ClearSounds();
    FrontendHelpers::AddClickSound(world(),
                                   {_startGameButton.get(), _tutorialButton.get(), _loadButton.get(),
                                    _authorsButton.get(), _settingsButton.get()},
                                   "MenuWindowBehaviour.OnCreate()");
    const engine::Handle<MenuWindowBehaviour> self(this);
    // Each handler is a lambda without captures, passed as a function pointer; the listener stores
    // it with a handle to the menu and calls it only while the menu exists.
    const auto on = [&self](engine::Handle<engine::Button>& button, void (*handler)(MenuWindowBehaviour&)) {
        if (engine::Button* b = button.get()) {
            b->onClick.AddListener([self, handler] {
                if (MenuWindowBehaviour* menu = self.get()) handler(*menu);
            });
        }
    };
    on(_startGameButton, [](MenuWindowBehaviour& m) { m.StartGame(false); });
    on(_tutorialButton, [](MenuWindowBehaviour& m) { m.StartGame(true); });
    on(_loadButton, [](MenuWindowBehaviour& m) { m.TryLoadGame(); });
    on(_settingsButton, [](MenuWindowBehaviour& m) { m.NavigateToSettings(); });
    on(_authorsButton, [](MenuWindowBehaviour& m) { m.NavigateToCredits(); });
    OfferChaptersOnceAnEndingWasFound();
    // Called here as well as in OnUpdate, so Continue has the right look before the first update.
    ShowWhetherThereIsAGameToContinue();
}

void MenuWindowBehaviour::OfferChaptersOnceAnEndingWasFound() {
    engine::Button* chapters = _chaptersButton.get();
    // Without an ending on record the method leaves the row as authored: Continue keeps its full
    // width and the chapters button gets neither sound nor listener.
    if (!chapters || Journal::Shared().Endings().empty()) return;
    // Continue gives up the right half of its row.
    engine::Button* load = _loadButton.get();
    auto* loadRect = load ? load->object().GetComponent<engine::RectTransform>() : nullptr;
    auto* chaptersRect = chapters->object().GetComponent<engine::RectTransform>();
    if (!loadRect || !chaptersRect) return;
    const float gap = 12.0f;
    // The full width is read before it is overwritten, since the positions below are worked out
    // from it as well.
    const float whole = loadRect->sizeDelta.x;
    // With a width of 412 at x = 0, each button becomes (412 - 12) / 2 = 200 wide. Continue moves
    // to 0 - 424 / 4 = -106 and the chapters button to -106 + 424 / 2 = 106. With pivots in the
    // middle they cover -206 to -6 and 6 to 206, the old width with a gap of 12 between. Running
    // this twice would halve the row again, so it belongs in the one-time setup.
    loadRect->sizeDelta.x = chaptersRect->sizeDelta.x = (whole - gap) / 2.0f;
    loadRect->anchoredPosition.x = loadRect->anchoredPosition.x - (whole + gap) / 4.0f;
    chaptersRect->anchoredPosition.x = loadRect->anchoredPosition.x + (whole + gap) / 2.0f;
    chapters->object().SetActive(true);
    FrontendHelpers::AddClickSound(world(), {chapters}, "MenuWindowBehaviour.OnCreate()");
    const engine::Handle<MenuWindowBehaviour> self(this);
    chapters->onClick.AddListener([self] {
        if (MenuWindowBehaviour* menu = self.get()) menu->OpenChapters();
    });
}

void MenuWindowBehaviour::OpenChapters() {
    // Keeps a second click from opening another chapters window over the first.
    if (world().FindFirst<ChaptersWindowBehaviour>()) return;
    ChaptersWindowBehaviour::Open(world());
}

bool MenuWindowBehaviour::HasSavedGame() const {
    const AppContext* context = FrontendHelpers::FindContext(world());
    const GameManager* game = context ? context->GameManager.get() : nullptr;
    const PlayerProfileModel* profile = game ? game->PlayerProfile() : nullptr;
    // The profile counts only with both a saved level and accepted decisions; one alone is not
    // enough. An autosave is enough by itself, even without a profile.
    return (profile && profile->SavedLevelId && profile->AcceptedDecisionsId) || _autosaveOnRecord;
}

// Without a saved game, Continue looks disabled: a fill barely apart from the menu's paper,
// a greyed label that still reads (4.5:1, as every text here), and no hover or press feedback.
// It still takes the click, which does nothing then, as before; the look follows the profile,
// which a save can change under it.
void MenuWindowBehaviour::ShowWhetherThereIsAGameToContinue() {
    engine::Button* button = _loadButton.get();
    if (!button) return;
    const bool available = HasSavedGame();
    // _continueLooksAvailable is empty until the first call, so that call always goes on. Later
    // calls go on only when the answer has changed, which keeps the check each frame cheap.
    if (_continueLooksAvailable && *_continueLooksAvailable == available) return;
    // The authored colours are noted once, before the first change to them. Read later, they could
    // be the disabled ones, and Continue could not get its own look back.
    if (!_continueLooksAvailable) {
        _continueTints = {button->highlightedColor, button->pressedColor};
        _continueFill = button->object().GetComponent<engine::Image>();
        if (engine::Image* fill = _continueFill.get()) _continueFillColor = fill->color();
        if (engine::SceneObject* label = button->object().FindChild("Label"))
            _continueLabel = label->GetComponent<engine::Text>();
        if (engine::Text* text = _continueLabel.get()) _continueLabelColor = text->color();
    }
    _continueLooksAvailable = available;
    // Giving the hover and press tints the normal colour takes the feedback away without disabling
    // the button.
    button->highlightedColor = available ? _continueTints[0] : button->normalColor;
    button->pressedColor = available ? _continueTints[1] : button->normalColor;
    if (engine::Image* fill = _continueFill.get()) fill->SetColor(available ? _continueFillColor : kDisabledFill);
    if (engine::Text* text = _continueLabel.get()) text->SetColor(available ? _continueLabelColor : kDisabledLabel);
}

void MenuWindowBehaviour::OnUpdate() { ShowWhetherThereIsAGameToContinue(); }

bool MenuWindowBehaviour::TakesBackKey() const { return true; }

// The back key toggles, so a second press hides the quit window again; without such a window the
// key does nothing.
void MenuWindowBehaviour::OnBackKey() {
    if (QuitWindowBehaviour* quit = _quitWindow.get()) quit->ToggleVisibility();
}

void MenuWindowBehaviour::OnDestroy() {
    for (auto* button :
         {&_startGameButton, &_tutorialButton, &_loadButton, &_settingsButton, &_authorsButton, &_chaptersButton}) {
        if (engine::Button* b = button->get()) b->onClick.RemoveAllListeners();
    }
    engine::Tweens::KillAll();
}

// The question comes up only when an autosave is on record and the confirm window is set;
// otherwise the game starts at once. `tutorial` is copied into the callback, so the answer starts
// the kind of game that was asked for.
void MenuWindowBehaviour::StartGame(bool tutorial) {
    ConfirmWindowBehaviour* ask = _newStoryWindow.get();
    if (_autosaveOnRecord && ask) {
        const engine::Handle<MenuWindowBehaviour> self(this);
        ask->Ask([self, tutorial] {
            if (MenuWindowBehaviour* menu = self.get()) menu->StartGameNow(tutorial);
        });
        return;
    }
    StartGameNow(tutorial);
}

void MenuWindowBehaviour::StartGameNow(bool tutorial) {
    // All three fields are set before the scene loads, because they are static and may still hold
    // values from an earlier game. Clearing ContinuedSave keeps an older save out of a new story.
    AppContext::Load = false;
    AppContext::Tutorial = tutorial;
    AppContext::ContinuedSave.reset();
    FrontendHelpers::LoadScene(world(), ToInt(SceneBuildIndex::Ingame));
}

void MenuWindowBehaviour::TryLoadGame() {
    // Needed because Continue still takes clicks while it looks disabled.
    if (!HasSavedGame()) return;
    FrontendHelpers::LoadScene(world(), ToInt(SceneBuildIndex::Load));
}

void MenuWindowBehaviour::NavigateToSettings() {
    FrontendHelpers::LoadScene(world(), ToInt(SceneBuildIndex::Settings));
}

void MenuWindowBehaviour::NavigateToCredits() {
    FrontendHelpers::LoadScene(world(), ToInt(SceneBuildIndex::Credits));
}

}  // namespace yandrel
