// The settings screen: the language flags (which change the language in place, see
// FlagBehaviour, which looks for this component), a button back to the main menu, and, while
// the player's analytics consent is on record, a button that offers to withdraw it (through
// its confirmation window, WithdrawConsentWindowBehaviour).
#pragma once

#include "engine/content/Registry.h"
#include "engine/object/Component.h"
#include "engine/object/Handle.h"

namespace engine {
class Button;
}

namespace yandrel {

class WithdrawConsentWindowBehaviour;

class SettingsScreenBehaviour : public engine::Component {
    YANDREL_REFLECT
protected:
    void OnCreate() override;
    // The withdraw button shows exactly while the consent is on record.
    void OnUpdate() override;
    void OnDestroy() override;

private:
    bool IsConsentOnRecord() const;

    engine::Handle<engine::Button> _returnToMenuButton;
    engine::Handle<engine::Button> _withdrawConsentButton;
    engine::Handle<WithdrawConsentWindowBehaviour> _withdrawConsentWindow;
};

}  // namespace yandrel
