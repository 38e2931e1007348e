/*
 * Derives a box's world-space shape from its object's transform and registers the component with
 * its fields.
 */
#include "engine/physics/BoxCollider.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/content/Registration.h"
#include "engine/object/Transform.h"

YANDREL_REGISTER_COMPONENT(engine::BoxCollider, YFIELD(center), YFIELD(size), YFIELD(isTrigger))

namespace engine {

WorldShape BoxCollider::ComputeWorldShape() const {
    const Transform& t = transform();
    WorldShape shape;
    shape.kind = WorldShape::Kind::Box;
    shape.box.center = t.TransformPoint(center);
    const glm::mat3 r = glm::mat3_cast(t.rotation());
    for (int i = 0; i < 3; ++i) shape.box.axis[i] = r[i];
    // Absolute, so mirrored scales keep extents positive: size 2 at scale -3 gives 3.
    shape.box.halfExtents = glm::abs(size * t.lossyScale()) * 0.5f;
    return shape;
}

}  // namespace engine
