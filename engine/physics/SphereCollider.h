// A sphere around `center` (local space); its radius grows with the largest axis scale.
#pragma once

#include "engine/content/Registry.h"
#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
    YANDREL_REFLECT
public:
    glm::vec3 center{0.0f};
    float radius = 0.5f;

    WorldShape ComputeWorldShape() const override;
};

}  // namespace engine
