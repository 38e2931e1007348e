#include "game/frontend/SettingsScreenBehaviour.h"

#include "engine/content/Registration.h"
#include "engine/object/SceneObject.h"
#include "engine/object/World.h"
#include "engine/ui/Button.h"
#include "game/core/AppContext.h"
#include "game/core/SceneBuildIndex.h"
#include "game/frontend/FrontendHelpers.h"
#include "game/frontend/WithdrawConsentWindowBehaviour.h"
#include "game/persistence/GameManager.h"

YANDREL_REGISTER_COMPONENT(yandrel::SettingsScreenBehaviour, YFIELD(_returnToMenuButton),
                           YFIELD(_withdrawConsentButton), YFIELD(_withdrawConsentWindow))

namespace yandrel {

void SettingsScreenBehaviour::OnCreate() {
    const engine::Handle<SettingsScreenBehaviour> self(this);
    if (engine::Button* button = _returnToMenuButton.get()) {
        FrontendHelpers::AddClickSound(world(), {button}, "SettingsScreenBehaviour.OnCreate()");
        button->onClick.AddListener([self] {
            if (SettingsScreenBehaviour* screen = self.get())
                FrontendHelpers::LoadScene(screen->world(), ToInt(SceneBuildIndex::MainMenu));
        });
    }
    if (engine::Button* withdraw = _withdrawConsentButton.get()) {
        FrontendHelpers::AddClickSound(world(), {withdraw}, "SettingsScreenBehaviour.OnCreate()");
        withdraw->onClick.AddListener([self] {
            SettingsScreenBehaviour* screen = self.get();
            if (WithdrawConsentWindowBehaviour* window = screen ? screen->_withdrawConsentWindow.get() : nullptr)
                window->Show();
        });
        withdraw->object().SetActive(IsConsentOnRecord());
    }
}

void SettingsScreenBehaviour::OnUpdate() {
    engine::Button* withdraw = _withdrawConsentButton.get();
    if (!withdraw) return;
    const bool offered = IsConsentOnRecord();
    if (withdraw->object().activeSelf() != offered) withdraw->object().SetActive(offered);
}

void SettingsScreenBehaviour::OnDestroy() {
    for (auto* button : {&_returnToMenuButton, &_withdrawConsentButton}) {
        if (engine::Button* b = button->get()) b->onClick.RemoveAllListeners();
    }
}

bool SettingsScreenBehaviour::IsConsentOnRecord() const {
    const AppContext* context = FrontendHelpers::FindContext(world());
    const GameManager* game = context ? context->GameManager.get() : nullptr;
    const PlayerProfileModel* profile = game ? game->PlayerProfile() : nullptr;
    return profile && profile->HasAcceptedGdpr;
}

}  // namespace yandrel
