// Base of the box, sphere and capsule colliders: a shape placed by its object's world transform.
// Enabled colliders on active objects register with the world's physics, which ray casts and
// trigger volumes read; the shape is computed from the fields at each query, so changing a size
// or radius at run time takes effect on the next ray cast or trigger step.
#pragma once

#include <limits>

#include "engine/object/Component.h"
#include "engine/physics/Geometry.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Rigidbody;

class Collider : public Component {
public:
    // A trigger reports bodies entering and leaving it; rays hit triggers like other colliders.
    bool isTrigger = false;

    virtual WorldShape ComputeWorldShape() const = 0;
    Aabb bounds() const { return ComputeWorldShape().Bounds(); }

    // Where the ray first enters this collider within maxDistance, whatever its layer or state.
    bool Raycast(const Ray& ray, RaycastHit& hit,
                 float maxDistance = std::numeric_limits<float>::infinity()) const;

    // The body the collider belongs to: a Rigidbody on its object or on the nearest ancestor.
    Rigidbody* attachedRigidbody() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    int registryIndex_ = -1;  // place in the physics world's list while registered
};

}  // namespace engine
