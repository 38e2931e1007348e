#include "game/frontend/MenuWindowBehaviour.h"

#include "engine/animation/Tween.h"
#include "engine/base/Log.h"
#include "engine/content/Registration.h"
#include "engine/object/World.h"
#include "engine/ui/Button.h"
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
}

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
    const AppContext* context = FrontendHelpers::FindContext(world());
    const GameManager* game = context ? context->GameManager.get() : nullptr;
    const PlayerProfileModel* profile = game ? game->PlayerProfile() : nullptr;
    if (!profile || !profile->SavedLevelId || !profile->AcceptedDecisionsId) return;
    FrontendHelpers::LoadScene(world(), ToInt(SceneBuildIndex::Load));
}

void MenuWindowBehaviour::NavigateToSettings() {
    FrontendHelpers::LoadScene(world(), ToInt(SceneBuildIndex::Settings));
}

void MenuWindowBehaviour::NavigateToCredits() {
    FrontendHelpers::LoadScene(world(), ToInt(SceneBuildIndex::Credits));
}

}  // namespace yandrel
