// Shows the in-game screens one after another and keeps the queue of those to come.
// It takes its place in the object tree now; its behaviour comes with its own subsystem.
#pragma once

#include "engine/object/Component.h"

namespace yandrel {

class IngameScreenManager : public engine::Component {
public:
    IngameScreenManager() = default;
};

}  // namespace yandrel
