// Locks and unlocks the player's controls while windows are open.
// It takes its place in the object tree now; its behaviour comes with its own subsystem.
#pragma once

#include "engine/object/Component.h"

namespace yandrel {

class ControlsManager : public engine::Component {
public:
    ControlsManager() = default;
};

}  // namespace yandrel
