// A capsule around `center` along one local axis (direction 0 = X, 1 = Y, 2 = Z), `height`
// from end to end including the rounded caps. The height scales with the scale along that
// axis, the radius with the largest scale of the two others.
#pragma once

#include "engine/content/Registry.h"
#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
    YANDREL_REFLECT
public:
    glm::vec3 center{0.0f};
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;

    WorldShape ComputeWorldShape() const override;
};

}  // namespace engine
