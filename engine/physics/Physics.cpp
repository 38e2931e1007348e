/*
 * Forwards installation and ray queries to the PhysicsWorld belonging to a World. Where there is
 * none, Raycast leaves `hit` untouched, while RaycastAll still empties `hits` so that results of
 * an earlier query do not linger.
 */
#include "engine/physics/Physics.h"

namespace engine {

PhysicsWorld& InstallPhysics(World& world) {
    return PhysicsWorld::Install(world);
}

bool Physics::Raycast(const World& world, const Ray& ray, RaycastHit& hit, float maxDistance,
                      uint32_t layerMask) {
    const PhysicsWorld* physics = PhysicsWorld::For(world);
    return physics && physics->Raycast(ray, hit, maxDistance, layerMask);
}

int Physics::RaycastAll(const World& world, const Ray& ray, std::vector<RaycastHit>& hits, float maxDistance,
                        uint32_t layerMask) {
    const PhysicsWorld* physics = PhysicsWorld::For(world);
    if (!physics) {
        hits.clear();
        return 0;
    }
    return physics->RaycastAll(ray, hits, maxDistance, layerMask);
}

}  // namespace engine
