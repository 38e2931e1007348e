/*
 * Registers the sphere collider with its three editable fields and builds its world-space shape
 * from the object's transform.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/content/Registration.h"
#include "engine/object/Transform.h"

YANDREL_REGISTER_COMPONENT(engine::SphereCollider, YFIELD(center), YFIELD(radius), YFIELD(isTrigger))

namespace engine {

WorldShape SphereCollider::ComputeWorldShape() const {
    const Transform& t = transform();
    const glm::vec3 s = glm::abs(t.lossyScale());
    WorldShape shape;
    shape.kind = WorldShape::Kind::Capsule;
    // Equal end points reduce the capsule to a sphere. Radius 0.5 under scale (1, -3, 2) becomes
    // 1.5.
    shape.capsule.a = shape.capsule.b = t.TransformPoint(center);
    shape.capsule.radius = std::abs(radius) * std::max({s.x, s.y, s.z});
    return shape;
}

}  // namespace engine
