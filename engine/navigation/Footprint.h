// The ground plan of a collider as the walkable area sees it: a convex polygon (or a segment or
// a point) on the x-z plane, rounded by a radius, with the height range the collider spans.
// Boxes give polygons, spheres points, capsules segments.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/physics/Geometry.h"

namespace engine {

struct Footprint {
    static constexpr int MAX_POINTS = 8;

    glm::vec2 points[MAX_POINTS] = {};  // counter-clockwise when there are three or more
    int count = 0;
    float radius = 0.0f;
    float bottom = 0.0f;
    float top = 0.0f;
    glm::vec2 min{0.0f};  // bounds, radius included
    glm::vec2 max{0.0f};

    static Footprint FromShape(const WorldShape& shape);

    bool empty() const { return count == 0; }
    void UpdateBounds();
    // Distance from p to the polygon itself (0 inside it), radius not subtracted.
    float CoreDistance(const glm::vec2& p) const;
    // Distance between the segment a-b and the polygon (0 when they touch or cross).
    float CoreDistance(const glm::vec2& a, const glm::vec2& b) const;
    // The point of the rounded shape nearest to p (p itself when inside).
    glm::vec2 ClosestPoint(const glm::vec2& p) const;
    // The point on the rounded shape's outline nearest to p, for p inside the shape (from a
    // point on a segment's core, to the segment's left).
    glm::vec2 NearestOutlinePoint(const glm::vec2& p) const;
    // For a polygon without rounding: the parameter range [t0, t1] of the segment
    // a + t (b - a), t in [0, 1], that lies inside the polygon grown by `slack`; false when no
    // part of it does (and always for rounded shapes).
    bool InsideRange(const glm::vec2& a, const glm::vec2& b, float slack, float& t0, float& t1) const;

    static Footprint Segment(const glm::vec2& a, const glm::vec2& b, float radius);
    // A polygon without rounding that lies inside this shape (the shape itself for polygons).
    Footprint AsPolygon() const;
    bool Contains(const glm::vec2& p, float slack) const { return CoreDistance(p) <= radius + slack; }

private:
    glm::vec2 CoreClosest(const glm::vec2& p) const;
};

}  // namespace engine
