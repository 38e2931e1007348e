// Owns the player profile for the whole run and loads it at start-up.
// It takes its place in the object tree now; its behaviour comes with its own subsystem.
#pragma once

#include "engine/object/Component.h"

namespace yandrel {

class GameManager : public engine::Component {
public:
    GameManager() = default;
};

}  // namespace yandrel
