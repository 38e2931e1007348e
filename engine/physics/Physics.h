// Physics: box, sphere and capsule colliders placed by their objects' world transforms, ray
// casts decided by the nearest hit, and trigger volumes that report bodies entering and leaving.
// Depends on engine/object (components, the frame phases) and glm. A game installs it once per
// World with InstallPhysics(world) and queries it through the static Physics functions.
#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "engine/physics/Collider.h"  // what a hit reports
#include "engine/physics/Geometry.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class World;

// Creates the physics of `world` (once; later calls return the same one) and adds its trigger
// step to the Physics frame phase. The world owns it: it goes when the world goes.
PhysicsWorld& InstallPhysics(World& world);

// Queries against the physics of a world; a world without physics finds nothing.
class Physics {
public:
    // Layer 2 is outside the default mask: colliders that taps must pass through live there.
    static constexpr int IgnoreRaycastLayer = 2;
    static constexpr uint32_t AllLayers = 0xFFFFFFFFu;
    static constexpr uint32_t DefaultRaycastLayers = ~(1u << IgnoreRaycastLayer);
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    // The nearest collider the ray enters within maxDistance, on a layer of layerMask.
    static bool Raycast(const World& world, const Ray& ray, RaycastHit& hit, float maxDistance = Infinity,
                        uint32_t layerMask = DefaultRaycastLayers);
    // Every such collider, nearest first; `hits` is cleared and refilled (reuse it to avoid
    // allocating). Returns the number of hits.
    static int RaycastAll(const World& world, const Ray& ray, std::vector<RaycastHit>& hits,
                          float maxDistance = Infinity, uint32_t layerMask = DefaultRaycastLayers);
};

}  // namespace engine
