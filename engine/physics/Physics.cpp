/*
 * Forwards the static queries to the physics of whichever world is current at the call, and
 * installation to PhysicsWorld.
 */
#include "engine/physics/Physics.h"

namespace engine {

PhysicsWorld& InstallPhysics(World& world) {
    return PhysicsWorld::Install(world);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, uint32_t layerMask) {
    const PhysicsWorld* physics = PhysicsWorld::Current();
    return physics && physics->Raycast(ray, hit, maxDistance, layerMask);
}

int Physics::RaycastAll(const Ray& ray, std::vector<RaycastHit>& hits, float maxDistance,
                        uint32_t layerMask) {
    const PhysicsWorld* physics = PhysicsWorld::Current();
    if (!physics) {
        // Callers reuse this list, so hits from an earlier query must not remain.
        hits.clear();
        return 0;
    }
    return physics->RaycastAll(ray, hits, maxDistance, layerMask);
}

}  // namespace engine
