/*
 * Scales a capsule's radius in place, by a factor taken from the ratio and its object's local
 * scale.
 */
#include "game/player/CapsuleColliderScaler.h"

#include <algorithm>

#include "engine/object/Transform.h"

namespace yandrel {

float CapsuleColliderScaler::GetMinTransformScale(const engine::CapsuleCollider& collider) {
    const glm::vec3& s = collider.transform().localScale();
    return std::min({s.x, s.y, s.z});
}

engine::CapsuleCollider& CapsuleColliderScaler::ScaleUp(engine::CapsuleCollider& collider, float scaleRatio) {
    // With local scale (2, 1, 3), ratio 2 and radius 0.5, the new radius is 1 x 2 x 0.5 = 1. A
    // factor below 1 shrinks the capsule.
    collider.radius = GetMinTransformScale(collider) * scaleRatio * collider.radius;
    return collider;
}

}  // namespace yandrel
