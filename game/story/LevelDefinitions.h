// Turns the authored level rows into one level model per level id.
// It takes its place in the object tree now; its behaviour comes with its own subsystem.
#pragma once

#include "engine/object/Component.h"

namespace yandrel {

class LevelDefinitions : public engine::Component {
public:
    LevelDefinitions() = default;
};

}  // namespace yandrel
