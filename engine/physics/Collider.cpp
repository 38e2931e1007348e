/*
 * Ties a collider to the physics of its world while it is enabled, and tests a single ray against
 * its current shape without going through that registry.
 */
#include "engine/physics/Collider.h"

#include <glm/geometric.hpp>

#include "engine/object/SceneObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
    const float len = glm::length(ray.direction);
    // Written as a negation so that a NaN length is refused along with zero.
    if (!(len > 0.0f)) return false;
    const glm::vec3 dir = ray.direction / len;
    float t = 0.0f;
    glm::vec3 normal{0.0f};
    if (!geometry::RayShape(ray.origin, dir, ComputeWorldShape(), t, normal) || t > maxDistance) return false;
    hit.collider = const_cast<Collider*>(this);
    hit.object = &object();
    hit.point = ray.origin + dir * t;
    hit.normal = normal;
    hit.distance = t;
    return true;
}

Rigidbody* Collider::attachedRigidbody() const {
    return object().GetComponentInParent<Rigidbody>();
}

void Collider::OnEnable() {
    // Without physics this does nothing; the PhysicsWorld constructor later collects colliders
    // already enabled.
    if (PhysicsWorld* physics = PhysicsWorld::For(world())) physics->Register(*this);
}

void Collider::OnDisable() {
    if (PhysicsWorld* physics = PhysicsWorld::For(world())) physics->Unregister(*this);
}

}  // namespace engine
