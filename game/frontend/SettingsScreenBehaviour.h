// The settings screen: the language flags (which change the language in place, see
// FlagBehaviour, which looks for this component) and a button back to the main menu.
#pragma once

#include "engine/content/Registry.h"
#include "engine/object/Component.h"
#include "engine/object/Handle.h"

namespace engine {
class Button;
}

namespace yandrel {

class SettingsScreenBehaviour : public engine::Component {
    YANDREL_REFLECT
protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    engine::Handle<engine::Button> _returnToMenuButton;
};

}  // namespace yandrel
