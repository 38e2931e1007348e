#include "game/frontend/MenuWindowBehaviour.h"

#include "engine/animation/Tween.h"
#include "engine/base/Log.h"
#include "engine/content/Registration.h"
#include "engine/object/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/core/AppContext.h"
#include "game/core/SceneBuildIndex.h"
#include "game/frontend/FrontendHelpers.h"
#include "game/frontend/QuitWindowBehaviour.h"
#include "game/persistence/GameManager.h"
#include "game/presentation/SoundManager.h"

YANDREL_REGISTER_COMPONENT(yandrel::MenuWindowBehaviour, YFIELD(_startGameButton), YFIELD(_tutorialButton),
                           YFIELD(_loadButton), YFIELD(_settingsButton), YFIELD(_authorsButton),
                           YFIELD(_quitWindow))

namespace yandrel {
namespace {

// How much of its opacity the label of a button that cannot be used keeps.
constexpr float kDisabledLabelAlpha = 0.45f;

}  // namespace

void MenuWindowBehaviour::OnCreate() {
    const AppContext* context = FrontendHelpers::FindContext(world());
    if (SoundManager* sound = context ? context->SoundManager.get() : nullptr) sound->ClearSounds();
    FrontendHelpers::AddClickSound(world(),
                                   {_startGameButton.get(), _tutorialButton.get(), _loadButton.get(),
                                    _authorsButton.get(), _settingsButton.get()},
                                   "MenuWindowBehaviour.OnCreate()");
    const engine::Handle<MenuWindowBehaviour> self(this);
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
    ShowWhetherThereIsAGameToContinue();
}

bool MenuWindowBehaviour::HasSavedGame() const {
    const AppContext* context = FrontendHelpers::FindContext(world());
    const GameManager* game = context ? context->GameManager.get() : nullptr;
    const PlayerProfileModel* profile = game ? game->PlayerProfile() : nullptr;
    return profile && profile->SavedLevelId && profile->AcceptedDecisionsId;
}

// Without a saved game, Continue looks disabled: the button's disabled tint for every state
// (no hover or press feedback either) and a faded label. It still takes the click, which does
// nothing then, as before; the look follows the profile, which a save can change under it.
void MenuWindowBehaviour::ShowWhetherThereIsAGameToContinue() {
    engine::Button* button = _loadButton.get();
    if (!button) return;
    const bool available = HasSavedGame();
    if (_continueLooksAvailable && *_continueLooksAvailable == available) return;
    if (!_continueLooksAvailable) {
        _continueTints = {button->normalColor, button->highlightedColor, button->pressedColor};
        if (engine::SceneObject* label = button->object().FindChild("Label"))
            _continueLabel = label->GetComponent<engine::Text>();
        if (engine::Text* text = _continueLabel.get()) _continueLabelColor = text->color();
    }
    _continueLooksAvailable = available;
    const engine::Color disabled = button->disabledColor;
    button->normalColor = available ? _continueTints[0] : disabled;
    button->highlightedColor = available ? _continueTints[1] : disabled;
    button->pressedColor = available ? _continueTints[2] : disabled;
    if (engine::Text* text = _continueLabel.get()) {
        engine::Color color = _continueLabelColor;
        if (!available) color.a *= kDisabledLabelAlpha;
        text->SetColor(color);
    }
}

void MenuWindowBehaviour::OnUpdate() { ShowWhetherThereIsAGameToContinue(); }

bool MenuWindowBehaviour::TakesBackKey() const { return true; }

void MenuWindowBehaviour::OnBackKey() {
    if (QuitWindowBehaviour* quit = _quitWindow.get()) quit->ToggleVisibility();
}

void MenuWindowBehaviour::OnDestroy() {
    for (auto* button :
         {&_startGameButton, &_tutorialButton, &_loadButton, &_settingsButton, &_authorsButton}) {
        if (engine::Button* b = button->get()) b->onClick.RemoveAllListeners();
    }
    engine::Tweens::KillAll();
}

void MenuWindowBehaviour::StartGame(bool tutorial) {
    AppContext::Load = false;
    AppContext::Tutorial = tutorial;
    FrontendHelpers::LoadScene(world(), ToInt(SceneBuildIndex::Ingame));
}

void MenuWindowBehaviour::TryLoadGame() {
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
