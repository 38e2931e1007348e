// Placed on a window (or switched by it): announces that a popup is shown while it is
// enabled and that it is hidden when it is disabled, destroyed or deactivated.
#pragma once

#include "engine/object/Component.h"

namespace yandrel {

class GameplayControlsTriggerBehaviour : public engine::Component {
protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace yandrel
