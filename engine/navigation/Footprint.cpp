/*
 * Projects world-space boxes and capsules onto the x-z plane and answers distance, nearest-point
 * and clipping queries there. FromShape fills the points, using ConvexHull for boxes, and
 * UpdateBounds then derives the bounds, which must be rerun after points or radius change. Queries
 * branch on the count: one point, a segment, or a polygon whose counter-clockwise order the inside
 * tests and outward normals rely on. The core distances ignore the radius, while ClosestPoint and
 * NearestOutlinePoint build on the core results and apply it.
 */
#include "engine/navigation/Footprint.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace engine {
namespace {

constexpr float kTiny = 1e-7f;

// Positive when b lies left of the line from o to a, negative to the right, zero when collinear: o
// (0,0), a (1,0), b (0,1) gives 1.
float Cross(const glm::vec2& o, const glm::vec2& a, const glm::vec2& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

glm::vec2 ClosestOnSegment(const glm::vec2& a, const glm::vec2& b, const glm::vec2& p) {
    const glm::vec2 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    // len2 is a squared length, so the tolerance is squared too; a segment this short counts as
    // its start point, which avoids dividing by zero.
    if (len2 <= kTiny * kTiny) return a;
    return a + ab * std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f);
}

float PointSegmentDistance(const glm::vec2& p, const glm::vec2& a, const glm::vec2& b) {
    return glm::length(p - ClosestOnSegment(a, b, p));
}

// The strict signs leave out touching and collinear segments. SegmentSegmentDistance still gets 0
// for those, because an endpoint of one then lies on the other.
bool SegmentsCross(const glm::vec2& a, const glm::vec2& b, const glm::vec2& c, const glm::vec2& d) {
    const float d1 = Cross(c, d, a);
    const float d2 = Cross(c, d, b);
    const float d3 = Cross(a, b, c);
    const float d4 = Cross(a, b, d);
    return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

float SegmentSegmentDistance(const glm::vec2& a, const glm::vec2& b, const glm::vec2& c, const glm::vec2& d) {
    if (SegmentsCross(a, b, c, d)) return 0.0f;
    return std::min({PointSegmentDistance(a, c, d), PointSegmentDistance(b, c, d),
                     PointSegmentDistance(c, a, b), PointSegmentDistance(d, a, b)});
}

// Andrew's monotone chain; writes the counter-clockwise hull without collinear points.
int ConvexHull(glm::vec2* pts, int n, glm::vec2* out) {
    // The chain needs its points ordered by x, then y; the caller's array is reordered in place.
    std::sort(pts, pts + n,
              [](const glm::vec2& p, const glm::vec2& q) { return p.x < q.x || (p.x == q.x && p.y < q.y); });
    int k = 0;
    glm::vec2 hull[4 * Footprint::MAX_POINTS + 2];
    for (int i = 0; i < n; ++i) {
        while (k >= 2 && Cross(hull[k - 2], hull[k - 1], pts[i]) <= kTiny) --k;
        hull[k++] = pts[i];
    }
    // The second pass walks back for the upper side. Its lower limit on k keeps it from popping
    // points of the finished lower side.
    for (int i = n - 2, lower = k + 1; i >= 0; --i) {
        while (k >= lower && Cross(hull[k - 2], hull[k - 1], pts[i]) <= kTiny) --k;
        hull[k++] = pts[i];
    }
    // The upper pass ends on the start point again, so the last entry is dropped. A single input
    // point never gets that repeat, hence the minimum of 1.
    const int count = std::clamp(k - 1, 1, Footprint::MAX_POINTS);
    // Coinciding inputs leave two equal entries, which collapse to a point here; a box seen
    // edge-on keeps two distinct ends and becomes a segment.
    if (count == 2 && glm::length(hull[1] - hull[0]) <= kTiny) {
        out[0] = hull[0];
        return 1;
    }
    for (int i = 0; i < count; ++i) out[i] = hull[i];
    return count;
}

}  // namespace

Footprint Footprint::FromShape(const WorldShape& shape) {
    Footprint f;
    if (shape.kind == WorldShape::Kind::Box) {
        const Obb& b = shape.box;
        glm::vec2 corners[8];
        float bottom = INFINITY;
        float top = -INFINITY;
        // The three low bits of i pick the sign along each box axis: i = 5 means plus x, minus y,
        // plus z.
        for (int i = 0; i < 8; ++i) {
            const glm::vec3 c = b.center + b.axis[0] * (i & 1 ? b.halfExtents.x : -b.halfExtents.x) +
                                b.axis[1] * (i & 2 ? b.halfExtents.y : -b.halfExtents.y) +
                                b.axis[2] * (i & 4 ? b.halfExtents.z : -b.halfExtents.z);
            corners[i] = {c.x, c.z};
            bottom = std::min(bottom, c.y);
            top = std::max(top, c.y);
        }
        f.count = ConvexHull(corners, 8, f.points);
        f.bottom = bottom;
        f.top = top;
    } else {
        const Capsule& c = shape.capsule;
        f.points[0] = {c.a.x, c.a.z};
        f.points[1] = {c.b.x, c.b.z};
        // An upright capsule has both ends at the same plan position, so it is stored as a point.
        f.count = glm::length(f.points[1] - f.points[0]) > kTiny ? 2 : 1;
        f.radius = c.radius;
        f.bottom = std::min(c.a.y, c.b.y) - c.radius;
        f.top = std::max(c.a.y, c.b.y) + c.radius;
    }
    f.UpdateBounds();
    return f;
}

void Footprint::UpdateBounds() {
    min = glm::vec2(INFINITY);
    max = glm::vec2(-INFINITY);
    for (int i = 0; i < count; ++i) {
        min = glm::min(min, points[i]);
        max = glm::max(max, points[i]);
    }
    min -= radius;
    max += radius;
}

float Footprint::CoreDistance(const glm::vec2& p) const {
    if (count == 1) return glm::length(p - points[0]);
    if (count == 2) return PointSegmentDistance(p, points[0], points[1]);
    bool inside = true;
    float best = INFINITY;
    for (int i = 0; i < count; ++i) {
        const glm::vec2& a = points[i];
        const glm::vec2& b = points[(i + 1) % count];
        // Only a point strictly right of an edge is outside; one on the boundary counts as inside
        // and gets distance 0.
        if (Cross(a, b, p) < 0.0f) inside = false;
        best = std::min(best, PointSegmentDistance(p, a, b));
    }
    return inside ? 0.0f : best;
}

float Footprint::CoreDistance(const glm::vec2& a, const glm::vec2& b) const {
    if (count == 1) return PointSegmentDistance(points[0], a, b);
    if (count == 2) return SegmentSegmentDistance(a, b, points[0], points[1]);
    // A segment wholly inside the polygon crosses no edge, so the edge loop alone would report a
    // positive distance.
    if (CoreDistance(a) == 0.0f || CoreDistance(b) == 0.0f) return 0.0f;
    float best = INFINITY;
    for (int i = 0; i < count; ++i)
        best = std::min(best, SegmentSegmentDistance(a, b, points[i], points[(i + 1) % count]));
    return best;
}

glm::vec2 Footprint::ClosestPoint(const glm::vec2& p) const {
    const glm::vec2 q = CoreClosest(p);
    const float d = glm::length(p - q);
    if (d <= radius) return p;
    // Steps from the core towards p by the radius. With q (0,0), radius 1 and p (3,4), d is 5 and
    // the result is (0.6, 0.8). d is above the radius here, so it cannot be zero.
    return q + (p - q) * (radius / d);
}

glm::vec2 Footprint::CoreClosest(const glm::vec2& p) const {
    if (count == 1) return points[0];
    if (count == 2) return ClosestOnSegment(points[0], points[1], p);
    if (CoreDistance(p) == 0.0f) return p;
    glm::vec2 q = p;
    float best = INFINITY;
    for (int i = 0; i < count; ++i) {
        const glm::vec2 c = ClosestOnSegment(points[i], points[(i + 1) % count], p);
        const float d = glm::length(p - c);
        if (d < best) {
            best = d;
            q = c;
        }
    }
    return q;
}

glm::vec2 Footprint::NearestOutlinePoint(const glm::vec2& p) const {
    if (count >= 3 && CoreDistance(p) == 0.0f) {
        // Inside the polygon: out through the nearest edge.
        float best = INFINITY;
        glm::vec2 result = p;
        for (int i = 0; i < count; ++i) {
            const glm::vec2& a = points[i];
            const glm::vec2& b = points[(i + 1) % count];
            const glm::vec2 c = ClosestOnSegment(a, b, p);
            const float d = glm::length(p - c);
            if (d < best) {
                best = d;
                const glm::vec2 e = glm::normalize(b - a);
                // For a counter-clockwise polygon (e.y, -e.x) points outward: a bottom edge
                // running along (1,0) gives (0,-1).
                result = c + glm::vec2(e.y, -e.x) * radius;
            }
        }
        return result;
    }
    const glm::vec2 q = CoreClosest(p);
    const glm::vec2 away = p - q;
    const float len = glm::length(away);
    if (len <= kTiny) {
        // On the core line or point itself: leave to the segment's left, which for the pieces
        // of a ground outline (walked counter-clockwise) is towards the ground.
        const glm::vec2 dir = count == 2 ? glm::normalize(points[1] - points[0]) : glm::vec2(0, 1);
        return q + glm::vec2(-dir.y, dir.x) * radius;
    }
    return q + away * (radius / len);
}

// Narrows [0, 1] edge by edge. For the unit square and a segment from (-1, 0.5) to (3, 0.5)
// without slack, the left edge raises t0 to 0.25 and the right edge lowers t1 to 0.5. The range is
// meaningful only when the result is true.
bool Footprint::InsideRange(const glm::vec2& a, const glm::vec2& b, float slack, float& t0, float& t1) const {
    const glm::vec2 d = b - a;
    if (count >= 3 && radius == 0.0f) {
        // Clip the segment against each edge's half-plane.
        t0 = 0.0f;
        t1 = 1.0f;
        for (int i = 0; i < count; ++i) {
            const glm::vec2& p = points[i];
            const glm::vec2 e = points[(i + 1) % count] - p;
            const glm::vec2 n = glm::normalize(glm::vec2(e.y, -e.x));  // outward
            const float start = glm::dot(n, a - p) - slack;            // <= 0 inside
            const float rate = glm::dot(n, d);
            // Parallel to the edge, the segment is either outside it for its whole length or not
            // limited by it.
            if (std::abs(rate) < kTiny) {
                if (start > 0.0f) return false;
                continue;
            }
            const float t = -start / rate;
            // A positive rate means moving outward, so the crossing is an exit and caps t1;
            // otherwise it is an entry and raises t0.
            if (rate > 0.0f) {
                t1 = std::min(t1, t);
            } else {
                t0 = std::max(t0, t);
            }
            if (t0 > t1) return false;
        }
        return true;
    }
    return false;  // rounded shapes have no edges to clip against
}

// The height range stays at 0 to 0; only the plan and its bounds are filled in.
Footprint Footprint::Segment(const glm::vec2& a, const glm::vec2& b, float radius) {
    Footprint f;
    f.points[0] = a;
    f.points[1] = b;
    f.count = 2;
    f.radius = radius;
    f.UpdateBounds();
    return f;
}

Footprint Footprint::AsPolygon() const {
    if (count >= 3 && radius == 0.0f) return *this;
    // A square of directions around each core point, turned by 45 degrees against the core's
    // axis: a polygon inside the rounded shape, so the area it stands for is never too large.
    const glm::vec2 axis = count == 2 ? glm::normalize(points[1] - points[0]) : glm::vec2(1, 0);
    const glm::vec2 side{-axis.y, axis.x};
    glm::vec2 pts[4 * MAX_POINTS];
    int n = 0;
    // Each direction below has length sqrt(2), so this factor puts the corners exactly at the
    // radius: for radius 1 the offsets are about 0.71 along and across the axis.
    const float d = radius * std::sqrt(0.5f);
    for (int i = 0; i < count && n + 4 <= 4 * MAX_POINTS; ++i) {
        for (const glm::vec2 dir : {axis + side, axis - side, -axis + side, -axis - side})
            pts[n++] = points[i] + dir * d;
    }
    // The copy keeps the height range. The radius goes to zero because the new corners already
    // include it, and the bounds shrink to match.
    Footprint f = *this;
    f.radius = 0.0f;
    f.count = ConvexHull(pts, n, f.points);
    f.UpdateBounds();
    return f;
}

}  // namespace engine
