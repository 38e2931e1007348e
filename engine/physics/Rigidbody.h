// Marks its object (with the colliders on it and below it) as a body: only pairs in which at
// least one side belongs to a body report trigger enter and leave. Bodies are kinematic: they
// move by their transform (the player by its navigation agent), never by forces.
#pragma once

#include "engine/content/Registry.h"
#include "engine/object/Component.h"

namespace engine {

class Rigidbody : public Component {
    YANDREL_REFLECT
};

}  // namespace engine
