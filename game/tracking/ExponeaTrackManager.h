// Reports gameplay events and timers to the analytics service once the player consented.
// It takes its place in the object tree now; its behaviour comes with its own subsystem.
#pragma once

#include "engine/object/Component.h"

namespace yandrel {

class ExponeaTrackManager : public engine::Component {
public:
    ExponeaTrackManager() = default;
};

}  // namespace yandrel
