// World-space shapes of colliders and the exact tests between them: ray casts, overlaps and
// closest points. Plain functions over plain records, so the trigger step, the ray queries and
// the navigation bake share one implementation.
#pragma once

#include <glm/vec3.hpp>

#include "engine/base/Ray.h"  // the ray type cameras make; physics queries normalise its direction

namespace engine {

// An oriented box: centre, three unit axes and the half extent along each.
struct Obb {
    glm::vec3 center{0.0f};
    glm::vec3 axis[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    glm::vec3 halfExtents{0.5f};
};

// The set of points within `radius` of the segment a-b; a sphere when a == b.
struct Capsule {
    glm::vec3 a{0.0f};
    glm::vec3 b{0.0f};
    float radius = 0.5f;
};

struct Aabb {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};
    bool Overlaps(const Aabb& o) const {
        return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y &&
               min.z <= o.max.z && o.min.z <= max.z;
    }
};

// What a collider is in the world right now: a box or a capsule (spheres are capsules).
struct WorldShape {
    enum class Kind { Box, Capsule };
    Kind kind = Kind::Box;
    Obb box;
    Capsule capsule;

    Aabb Bounds() const;
};

namespace geometry {

// Distance along the unit direction `dir` from `origin` to where the ray enters the shape, with
// the outward normal there. A ray that starts inside a shape does not hit it: it leaves it.
bool RayObb(const glm::vec3& origin, const glm::vec3& dir, const Obb& box, float& t, glm::vec3& normal);
bool RayCapsule(const glm::vec3& origin, const glm::vec3& dir, const Capsule& capsule, float& t,
                glm::vec3& normal);
bool RayShape(const glm::vec3& origin, const glm::vec3& dir, const WorldShape& shape, float& t,
              glm::vec3& normal);

// Overlap tests; touching counts as overlapping.
bool OverlapObbObb(const Obb& a, const Obb& b);
bool OverlapCapsuleCapsule(const Capsule& a, const Capsule& b);
bool OverlapCapsuleObb(const Capsule& c, const Obb& box);
bool Overlap(const WorldShape& a, const WorldShape& b);

// Closest points between two segments p1-q1 and p2-q2; returns the squared distance.
float ClosestSegmentSegment(const glm::vec3& p1, const glm::vec3& q1, const glm::vec3& p2,
                            const glm::vec3& q2, glm::vec3& c1, glm::vec3& c2);
// Squared distance from the segment p-q to the box (0 when they touch or cross).
float SegmentObbDistanceSquared(const glm::vec3& p, const glm::vec3& q, const Obb& box);

}  // namespace geometry
}  // namespace engine
