// A box of `size` around `center`, both in the object's local space. Rotation and
// non-uniform scale of the object and its parents apply exactly (shear from a rotated child
// under a non-uniformly scaled parent is not represented).
#pragma once

#include "engine/content/Registry.h"
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
    YANDREL_REFLECT
public:
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};

    WorldShape ComputeWorldShape() const override;
};

}  // namespace engine
