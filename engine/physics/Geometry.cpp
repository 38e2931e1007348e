/*
 * Computes world bounds and exact ray, overlap and closest-point tests for boxes and capsules.
 * RayShape and Overlap choose the routine by shape kind; capsule routines measure from the central
 * segment and compare with the radius, while box routines project onto the box's axes. Box axes
 * must be unit length and perpendicular, and ray directions unit length, since nothing here
 * normalises them. No state is kept between calls, and the public ray functions write `t` and
 * `normal` only when they return true.
 */
#include "engine/physics/Geometry.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <limits>

namespace engine {

Aabb WorldShape::Bounds() const {
    if (kind == Kind::Box) {
        glm::vec3 extent{0.0f};
        // Each box axis adds its absolute reach along x, y and z. With half extents of 1 and a 45
        // degree turn about z, x and y each reach 0.707 + 0.707 = 1.414.
        for (int i = 0; i < 3; ++i) extent += glm::abs(box.axis[i]) * box.halfExtents[i];
        return Aabb{box.center - extent, box.center + extent};
    }
    const glm::vec3 r{capsule.radius};
    return Aabb{glm::min(capsule.a, capsule.b) - r, glm::max(capsule.a, capsule.b) + r};
}

namespace geometry {
namespace {

// An absolute cutoff, compared with squared lengths as well as with single direction components;
// it does not scale with the size of the shapes.
constexpr float kParallel = 1e-12f;

glm::vec3 ClosestOnSegment(const glm::vec3& a, const glm::vec3& b, const glm::vec3& p) {
    const glm::vec3 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    // A segment shrunk to a point, as in a sphere, would divide by zero below.
    if (len2 <= kParallel) return a;
    const float t = std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f);
    return a + ab * t;
}

// Entry distance of a ray into a sphere; the origin is known to lie outside it.
bool RaySphere(const glm::vec3& origin, const glm::vec3& dir, const glm::vec3& center, float radius,
               float& t) {
    // Solves t² + 2bt + c = 0, whose leading factor is 1 only because `dir` is unit length. From 5
    // away, aimed at the centre of a sphere of radius 1: b = -5, c = 24, disc = 1, t = 5 - 1 = 4.
    const glm::vec3 m = origin - center;
    const float b = glm::dot(m, dir);
    const float c = glm::dot(m, m) - radius * radius;
    // Outside the sphere and heading away from its centre.
    if (c > 0.0f && b > 0.0f) return false;
    const float disc = b * b - c;
    if (disc < 0.0f) return false;
    // The smaller root is the entry; the clamp absorbs a slightly negative result from rounding at
    // the surface.
    t = std::max(0.0f, -b - std::sqrt(disc));
    return true;
}

glm::vec3 ToLocal(const Obb& box, const glm::vec3& p) {
    const glm::vec3 d = p - box.center;
    return {glm::dot(d, box.axis[0]), glm::dot(d, box.axis[1]), glm::dot(d, box.axis[2])};
}

// Axes on which the point lies within the half extent add nothing, so a point inside gives 0. With
// half extents of 1, (3, 0, 2) gives 4 + 1 = 5.
float OutsideSquared(const glm::vec3& local, const glm::vec3& half) {
    float sum = 0.0f;
    for (int i = 0; i < 3; ++i) {
        const float excess = std::abs(local[i]) - half[i];
        if (excess > 0.0f) sum += excess * excess;
    }
    return sum;
}

}  // namespace

// Clips the ray against the three pairs of parallel faces. It is inside the box from the latest
// entry to the earliest exit, if that interval is not empty. From (-5, 0, 0) along +x to a box of
// half extent 1 at the origin, x gives 4 to 6, so t is 4 and the normal is -x.
bool RayObb(const glm::vec3& origin, const glm::vec3& dir, const Obb& box, float& t, glm::vec3& normal) {
    const glm::vec3 o = ToLocal(box, origin);
    // Stays at minus infinity if every axis is skipped as parallel, as with a zero direction; the
    // last test then reports no hit.
    float tmin = -std::numeric_limits<float>::infinity();
    float tmax = std::numeric_limits<float>::infinity();
    glm::vec3 entering{0.0f};
    for (int i = 0; i < 3; ++i) {
        const float d = glm::dot(dir, box.axis[i]);
        const float h = box.halfExtents[i];
        // A ray parallel to these faces stays between them or outside them for its whole length,
        // and dividing by `d` would be meaningless.
        if (std::abs(d) < kParallel) {
            if (std::abs(o[i]) > h) return false;
            continue;
        }
        float t1 = (-h - o[i]) / d;
        float t2 = (h - o[i]) / d;
        if (t1 > t2) std::swap(t1, t2);
        // Strictly greater, so when two faces are entered at the same distance the earlier axis
        // supplies the normal.
        if (t1 > tmin) {
            tmin = t1;
            entering = d > 0.0f ? -box.axis[i] : box.axis[i];
        }
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return false;
    }
    // tmin < 0 means the origin is inside (or the box lies behind).
    if (tmin < 0.0f || !std::isfinite(tmin)) return false;
    t = tmin;
    normal = entering;
    return true;
}

bool RayCapsule(const glm::vec3& origin, const glm::vec3& dir, const Capsule& capsule, float& t,
                glm::vec3& normal) {
    const float r = capsule.radius;
    const glm::vec3 closest = ClosestOnSegment(capsule.a, capsule.b, origin);
    if (glm::dot(origin - closest, origin - closest) < r * r) return false;  // starts inside

    // The capsule is the union of its two end spheres and the side of its cylinder, so the ray
    // enters it at the earliest of their entry points.
    float best = std::numeric_limits<float>::infinity();
    float ts = 0.0f;
    // The inside check above puts the origin at least `r` from both end centres, which is what
    // RaySphere requires.
    if (RaySphere(origin, dir, capsule.a, r, ts)) best = std::min(best, ts);
    if (capsule.b != capsule.a && RaySphere(origin, dir, capsule.b, r, ts)) best = std::min(best, ts);

    const glm::vec3 axis = capsule.b - capsule.a;
    const float length = glm::length(axis);
    if (length > 0.0f) {
        const glm::vec3 u = axis / length;
        const glm::vec3 m = origin - capsule.a;
        // Removing the parts along the axis leaves a flat problem: a ray against a circle of
        // radius `r`.
        const glm::vec3 nPerp = dir - glm::dot(dir, u) * u;
        const glm::vec3 mPerp = m - glm::dot(m, u) * u;
        const float A = glm::dot(nPerp, nPerp);
        // A ray running along the axis cannot enter through the side, only through an end sphere.
        if (A > kParallel) {
            const float B = 2.0f * glm::dot(mPerp, nPerp);
            const float C = glm::dot(mPerp, mPerp) - r * r;
            const float disc = B * B - 4.0f * A * C;
            if (disc >= 0.0f) {
                const float tc = (-B - std::sqrt(disc)) / (2.0f * A);
                const float s = glm::dot(m + tc * dir, u);
                // The quadratic describes an endless cylinder, so the entry counts only between
                // the two ends. For a segment from (0, 0, 0) to (0, 2, 0), radius 0.5 and a ray
                // from (-3, 1, 0) along +x: A = 1, B = -6, C = 8.75, tc = 2.5 and s = 1, which is
                // accepted.
                if (tc >= 0.0f && s >= 0.0f && s <= length) best = std::min(best, tc);
            }
        }
    }
    if (!std::isfinite(best)) return false;
    t = best;
    const glm::vec3 point = origin + dir * t;
    const glm::vec3 away = point - ClosestOnSegment(capsule.a, capsule.b, point);
    const float len = glm::length(away);
    // With a zero radius the hit lies on the segment itself and has no outward direction, so the
    // normal points back along the ray.
    normal = len > 0.0f ? away / len : -dir;
    return true;
}

bool RayShape(const glm::vec3& origin, const glm::vec3& dir, const WorldShape& shape, float& t,
              glm::vec3& normal) {
    return shape.kind == WorldShape::Kind::Box ? RayObb(origin, dir, shape.box, t, normal)
                                               : RayCapsule(origin, dir, shape.capsule, t, normal);
}

bool OverlapObbObb(const Obb& a, const Obb& b) {
    // Separating axis test over the 3 + 3 face normals and the 9 edge cross products.
    constexpr float kEps = 1e-6f;
    float R[3][3];
    float absR[3][3];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            R[i][j] = glm::dot(a.axis[i], b.axis[j]);
            // Nearly parallel edges have a cross product close to zero, where rounding could fake
            // a separation. The small addition tips such cases towards overlapping.
            absR[i][j] = std::abs(R[i][j]) + kEps;
        }
    }
    const glm::vec3 d = b.center - a.center;
    const float t[3] = {glm::dot(d, a.axis[0]), glm::dot(d, a.axis[1]), glm::dot(d, a.axis[2])};
    const glm::vec3& ea = a.halfExtents;
    const glm::vec3& eb = b.halfExtents;
    for (int i = 0; i < 3; ++i) {
        // The reach of `b` along this axis of `a`. The boxes are apart if the centre distance
        // exceeds both reaches together.
        const float rb = eb[0] * absR[i][0] + eb[1] * absR[i][1] + eb[2] * absR[i][2];
        if (std::abs(t[i]) > ea[i] + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        const float ra = ea[0] * absR[0][j] + ea[1] * absR[1][j] + ea[2] * absR[2][j];
        // The centre offset is held in the frame of `a`, so R carries it over to axis j of `b`.
        const float tj = t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j];
        if (std::abs(tj) > ra + eb[j]) return false;
    }
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3;
        const int i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3;
            const int j2 = (j + 2) % 3;
            // The axis here is the cross product of axis i of `a` and axis j of `b`, so those two
            // axes contribute no reach. It need not be unit length, because both sides of the
            // comparison scale alike.
            const float ra = ea[i1] * absR[i2][j] + ea[i2] * absR[i1][j];
            const float rb = eb[j1] * absR[i][j2] + eb[j2] * absR[i][j1];
            const float tij = t[i2] * R[i1][j] - t[i1] * R[i2][j];
            if (std::abs(tij) > ra + rb) return false;
        }
    }
    // For two boxes these 15 axes suffice: if none separates them, they overlap.
    return true;
}

float ClosestSegmentSegment(const glm::vec3& p1, const glm::vec3& q1, const glm::vec3& p2,
                            const glm::vec3& q2, glm::vec3& c1, glm::vec3& c2) {
    const glm::vec3 d1 = q1 - p1;
    const glm::vec3 d2 = q2 - p2;
    const glm::vec3 r = p1 - p2;
    const float a = glm::dot(d1, d1);
    const float e = glm::dot(d2, d2);
    const float f = glm::dot(d2, r);
    float s = 0.0f;
    float t = 0.0f;
    if (a <= kParallel && e <= kParallel) {
        c1 = p1;
        c2 = p2;
        return glm::dot(c1 - c2, c1 - c2);
    }
    if (a <= kParallel) {
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        const float c = glm::dot(d1, r);
        if (e <= kParallel) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            const float b = glm::dot(d1, d2);
            const float denom = a * e - b * b;
            // On parallel segments many pairs are equally close, so s starts at 0 and t follows
            // from it.
            s = denom > kParallel ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            // When t falls outside its segment it is pinned to that end and s is worked out again
            // for it. For (0,0,0)-(4,0,0) and (1,1,0)-(1,3,0), t = -0.5 becomes 0 and s = 4 / 16 =
            // 0.25, giving a squared distance of 1.
            if (t < 0.0f) {
                t = 0.0f;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1.0f) {
                t = 1.0f;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    c1 = p1 + d1 * s;
    c2 = p2 + d2 * t;
    return glm::dot(c1 - c2, c1 - c2);
}

bool OverlapCapsuleCapsule(const Capsule& a, const Capsule& b) {
    glm::vec3 c1, c2;
    const float d2 = ClosestSegmentSegment(a.a, a.b, b.a, b.b, c1, c2);
    const float r = a.radius + b.radius;
    return d2 <= r * r;
}

float SegmentObbDistanceSquared(const glm::vec3& p, const glm::vec3& q, const Obb& box) {
    // In the box's frame the squared distance along the segment is a convex function made of
    // quadratic pieces, one piece between consecutive crossings of the six face planes; the
    // minimum of each piece is found in closed form.
    const glm::vec3 lp = ToLocal(box, p);
    const glm::vec3 lq = ToLocal(box, q);
    const glm::vec3 d = lq - lp;
    const glm::vec3& h = box.halfExtents;
    // Room for the two ends and at most six face crossings.
    float breaks[8];
    int count = 0;
    breaks[count++] = 0.0f;
    breaks[count++] = 1.0f;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(d[i]) < kParallel) continue;
        for (const float bound : {-h[i], h[i]}) {
            const float t = (bound - lp[i]) / d[i];
            if (t > 0.0f && t < 1.0f) breaks[count++] = t;
        }
    }
    for (int k = 1; k < count; ++k) {  // insertion sort of at most eight values
        const float v = breaks[k];
        int m = k;
        for (; m > 0 && breaks[m - 1] > v; --m) breaks[m] = breaks[m - 1];
        breaks[m] = v;
    }
    auto valueAt = [&](float t) { return OutsideSquared(lp + d * t, h); };
    float best = std::min(valueAt(0.0f), valueAt(1.0f));
    for (int k = 0; k + 1 < count; ++k) {
        const float t0 = breaks[k];
        const float t1 = breaks[k + 1];
        // Equal breaks, as when the segment crosses an edge, leave a piece of no length.
        if (t1 <= t0) continue;
        // No face plane is crossed within a piece, so its midpoint tells which faces are exceeded
        // throughout.
        const glm::vec3 mid = lp + d * (0.5f * (t0 + t1));
        float num = 0.0f;
        float den = 0.0f;
        for (int i = 0; i < 3; ++i) {
            float bound = 0.0f;
            if (mid[i] > h[i]) {
                bound = h[i];
            } else if (mid[i] < -h[i]) {
                bound = -h[i];
            } else {
                continue;
            }
            num += (lp[i] - bound) * d[i];
            den += d[i] * d[i];
        }
        // Zero of the derivative, kept within the piece. With no moving axis outside, the distance
        // is constant and any t will do. From (3, 0, 0) to (0, 3, 0) with half extents of 1, the
        // middle piece has num = -9 and den = 18, so t = 0.5 and the squared distance is 0.5.
        const float t = den > 0.0f ? std::clamp(-num / den, t0, t1) : t0;
        best = std::min(best, valueAt(t));
    }
    return best;
}

bool OverlapCapsuleObb(const Capsule& c, const Obb& box) {
    return SegmentObbDistanceSquared(c.a, c.b, box) <= c.radius * c.radius;
}

bool Overlap(const WorldShape& a, const WorldShape& b) {
    using Kind = WorldShape::Kind;
    if (a.kind == Kind::Box && b.kind == Kind::Box) return OverlapObbObb(a.box, b.box);
    if (a.kind == Kind::Capsule && b.kind == Kind::Capsule)
        return OverlapCapsuleCapsule(a.capsule, b.capsule);
    // One capsule and one box remain; the capsule goes first whichever argument held it.
    return a.kind == Kind::Capsule ? OverlapCapsuleObb(a.capsule, b.box)
                                   : OverlapCapsuleObb(b.capsule, a.box);
}

}  // namespace geometry
}  // namespace engine
