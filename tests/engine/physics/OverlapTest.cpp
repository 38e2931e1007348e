/*
 * Checks geometry::Overlap on hand-placed pairs of shapes, with no world or colliders involved.
 * Small builders fill in WorldShape values directly, and one table pairs them with the expected
 * answer. Many rows come as near twins, one just within reach and one just beyond, so a small
 * error in a distance shows up. Exact contact counts as overlap.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/Geometry.h"

using namespace engine;

namespace {

WorldShape Box(glm::vec3 center, glm::vec3 half, float yawDegrees = 0.0f) {
    WorldShape s;
    s.kind = WorldShape::Kind::Box;
    s.box.center = center;
    s.box.halfExtents = half;
    // The columns of the rotation matrix are the turned x, y and z directions, so the box gets
    // unit axes at right angles to each other.
    const glm::mat3 r = glm::mat3_cast(glm::angleAxis(glm::radians(yawDegrees), glm::vec3(0, 1, 0)));
    for (int i = 0; i < 3; ++i) s.box.axis[i] = r[i];
    return s;
}

WorldShape Capsule(glm::vec3 a, glm::vec3 b, float radius) {
    WorldShape s;
    s.kind = WorldShape::Kind::Capsule;
    s.capsule = {a, b, radius};
    return s;
}

// A sphere is a capsule whose segment has no length, so Overlap has to cope with a == b.
WorldShape Sphere(glm::vec3 c, float radius) {
    return Capsule(c, c, radius);
}

TEST(OverlapTest, ShapePairs) {
    const glm::vec3 unit{0.5f};
    // Distance from the centre of a unit square to its corner, about 0.707: how far the box
    // reaches along x once turned by 45 degrees.
    const float diag = 0.5f * std::sqrt(2.0f);
    struct Case {
        const char* name;
        WorldShape a;
        WorldShape b;
        bool overlap;
    };
    // For the capsule along a box's edge, the gap is 0.4 in both y and z, so 0.566 in all: radius
    // 0.57 reaches it and 0.56 does not. The skew capsules' segments are 0.5 apart, against radii
    // adding up to 0.4 and then 0.6.
    const Case cases[] = {
        {"sphere touching a face", Sphere({1.0f, 0, 0}, 0.5f), Box({0, 0, 0}, unit), true},
        {"sphere off a face", Sphere({1.01f, 0, 0}, 0.5f), Box({0, 0, 0}, unit), false},
        // Inside the boxes' bounds, but past the rounded reach of the corner.
        {"sphere near a corner", Sphere({0.9f, 0, 0.9f}, 0.5f), Box({0, 0, 0}, unit), false},
        {"sphere at a corner", Sphere({0.8f, 0, 0.8f}, 0.5f), Box({0, 0, 0}, unit), true},
        {"sphere inside a box", Sphere({0.1f, 0, 0}, 0.1f), Box({0, 0, 0}, unit), true},
        {"sphere near a turned box's corner", Sphere({diag + 0.49f, 0, 0}, 0.5f), Box({0, 0, 0}, unit, 45),
         true},
        {"sphere off a turned box's corner", Sphere({diag + 0.51f, 0, 0}, 0.5f), Box({0, 0, 0}, unit, 45),
         false},
        {"capsule passing over a box", Capsule({-5, 1.2f, 0}, {5, 1.2f, 0}, 0.5f), Box({0, 0, 0}, unit),
         false},
        {"capsule grazing a box's edge", Capsule({-5, 0.9f, 0.9f}, {5, 0.9f, 0.9f}, 0.57f),
         Box({0, 0, 0}, unit), true},
        {"capsule missing a box's edge", Capsule({-5, 0.9f, 0.9f}, {5, 0.9f, 0.9f}, 0.56f),
         Box({0, 0, 0}, unit), false},
        {"capsule through a box", Capsule({0, -5, 0}, {0, 5, 0}, 0.01f), Box({0, 0, 0}, unit), true},
        {"capsule ending short of a box", Capsule({0, 2, 0}, {0, 5, 0}, 0.5f), Box({0, 0, 0}, unit), false},
        {"skew capsules apart", Capsule({-1, 0, 0}, {1, 0, 0}, 0.2f),
         Capsule({0, 0.5f, -1}, {0, 0.5f, 1}, 0.2f), false},
        {"skew capsules crossing", Capsule({-1, 0, 0}, {1, 0, 0}, 0.3f),
         Capsule({0, 0.5f, -1}, {0, 0.5f, 1}, 0.3f), true},
        {"boxes side by side", Box({1.0f, 0, 0}, unit), Box({0, 0, 0}, unit), true},
        {"boxes apart", Box({1.01f, 0, 0}, unit), Box({0, 0, 0}, unit), false},
        // The bounds of the turned box overlap the other box; only its faces tell them apart.
        {"turned box clear of a corner", Box({0.9f, 0, 0.9f}, unit, 45), Box({0, 0, 0}, unit), false},
        {"turned box on a corner", Box({0.8f, 0, 0.8f}, unit, 45), Box({0, 0, 0}, unit), true},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(geometry::Overlap(k.a, k.b), k.overlap) << k.name;
        // The answer must not depend on the order of the arguments, even when the two kinds
        // differ.
        EXPECT_EQ(geometry::Overlap(k.b, k.a), k.overlap) << k.name << " (swapped)";
    }
}

}  // namespace
