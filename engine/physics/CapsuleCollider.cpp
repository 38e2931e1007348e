/*
 * Turns the reflected fields into a world-space capsule on each call, keeping no result, so later
 * changes to the fields or the transform show up in the next query.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/content/Registration.h"
#include "engine/object/Transform.h"

YANDREL_REGISTER_COMPONENT(engine::CapsuleCollider, YFIELD(center), YFIELD(radius), YFIELD(height),
                           YFIELD(direction), YFIELD(isTrigger))

namespace engine {

WorldShape CapsuleCollider::ComputeWorldShape() const {
    const Transform& t = transform();
    const glm::vec3 s = glm::abs(t.lossyScale());
    const int axis = std::clamp(direction, 0, 2);
    // The two axes across the capsule share one radius, so the larger scale wins. With radius 0.5,
    // height 2, direction 1 and scale (1, 2, 3), r is 1.5 and halfSegment is 2 - 1.5 = 0.5.
    const float radiusScale = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    const float r = std::abs(radius) * radiusScale;
    // The caps are part of the height; a capsule shorter than its diameter is a sphere.
    const float halfSegment = std::max(0.0f, std::abs(height) * s[axis] * 0.5f - r);
    glm::vec3 localAxis{0.0f};
    localAxis[axis] = 1.0f;
    const glm::vec3 worldAxis = t.rotation() * localAxis;
    const glm::vec3 c = t.TransformPoint(center);
    WorldShape shape;
    shape.kind = WorldShape::Kind::Capsule;
    shape.capsule.a = c - worldAxis * halfSegment;
    shape.capsule.b = c + worldAxis * halfSegment;
    shape.capsule.radius = r;
    return shape;
}

}  // namespace engine
