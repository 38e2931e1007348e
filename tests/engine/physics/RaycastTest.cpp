/*
 * Checks ray queries against hand-computed hits on boxes, capsules and spheres. A test places
 * colliders in a world that has physics installed, fires a ray through the static query functions
 * and compares the collider, point, normal or distance that comes back. Most rays start at z = 10
 * and run towards negative z, so a face at height z is hit at distance 10 - z. Colliders are
 * moved, resized or switched off between queries without stepping the world, so the tests also
 * demand that a query sees the current state.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "engine/object/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"

using namespace engine;

namespace {

class RaycastTest : public ::testing::Test {
protected:
    // Size is the full edge length, so the default box reaches 0.5 to either side of its position.
    // The collider is returned because tests change its fields or compare it with the hit.
    BoxCollider* Box(const std::string& name, glm::vec3 position, glm::vec3 size = glm::vec3(1.0f)) {
        SceneObject* o = world.CreateObject(name);
        o->transform().SetLocalPosition(position);
        auto* box = o->AddComponent<BoxCollider>();
        box->size = size;
        return box;
    }
    // A ray down the z axis towards the origin, from z = 10.
    static Ray Towards(float x, float y) { return Ray{{x, y, 10.0f}, {0.0f, 0.0f, -1.0f}}; }

    World world;
    // Members are initialised in the order of declaration, so this must stay below the world it
    // installs into.
    PhysicsWorld& physics = InstallPhysics(world);
};

TEST_F(RaycastTest, NearestColliderDecidesWhateverTheOrderOfCreation) {
    // The farther box is made first, so a query that took the first collider in creation order
    // would fail.
    Box("Far", {0, 0, 0});
    BoxCollider* near = Box("Near", {0, 0, 5});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(world, Towards(0.2f, 0.1f), hit));
    EXPECT_EQ(hit.collider, near);
    EXPECT_EQ(hit.object, &near->object());
    // The near box has its front face at z = 5 + 0.5 = 5.5, which is 10 - 5.5 = 4.5 from the
    // start.
    EXPECT_FLOAT_EQ(hit.distance, 4.5f);
    EXPECT_EQ(hit.point, glm::vec3(0.2f, 0.1f, 5.5f));
    EXPECT_EQ(hit.normal, glm::vec3(0, 0, 1));

    std::vector<RaycastHit> all;
    // The hits come back sorted by distance, nearest first, and the return value is their number.
    ASSERT_EQ(Physics::RaycastAll(world, Towards(0.2f, 0.1f), all), 2);
    EXPECT_EQ(all[0].object->name(), "Near");
    EXPECT_EQ(all[1].object->name(), "Far");
    EXPECT_FLOAT_EQ(all[1].distance, 9.5f);
}

TEST_F(RaycastTest, LengthIsUnlimitedUnlessGiven) {
    Box("Distant", {0, 0, -5000});
    RaycastHit hit;
    EXPECT_TRUE(Physics::Raycast(world, Towards(0, 0), hit));
    // The box's front face is at z = -4999.5, a distance of 5009.5, far beyond the limit of 100.
    EXPECT_FALSE(Physics::Raycast(world, Towards(0, 0), hit, 100.0f));
    EXPECT_FALSE(Physics::Raycast(world, Towards(3, 0), hit)) << "beside the box";
}

TEST_F(RaycastTest, SkipsCollidersThatTakeNoPart) {
    struct Case {
        const char* name;
        // Takes the front collider out of play; the world is passed for the cases that need to
        // create or destroy objects.
        std::function<void(BoxCollider&, World&)> make;
    };
    const Case cases[] = {
        {"layer 2", [](BoxCollider& c, World&) { c.object().SetLayer(2); }},
        {"collider disabled", [](BoxCollider& c, World&) { c.SetEnabled(false); }},
        {"object inactive", [](BoxCollider& c, World&) { c.object().SetActive(false); }},
        {"parent inactive",
         [](BoxCollider& c, World& w) {
             SceneObject* parent = w.CreateObject("Parent");
             c.object().SetParent(parent);
             parent->SetActive(false);
         }},
        {"waiting to be destroyed", [](BoxCollider& c, World& w) { w.Destroy(&c.object()); }},
        {"layer outside the mask", [](BoxCollider& c, World&) { c.object().SetLayer(7); }},
    };
    for (const Case& k : cases) {
        // A fresh world per case keeps a leftover parent or front box from affecting the next one.
        World w;
        InstallPhysics(w);
        SceneObject* back = w.CreateObject("Back");
        back->AddComponent<BoxCollider>();
        SceneObject* front = w.CreateObject("Front");
        front->transform().SetLocalPosition({0, 0, 5});
        // The front box would be hit at distance 4.5 if it took part, so a hit on the box behind
        // proves that it was skipped. No step runs before the query, so the object waiting for
        // destruction is still around.
        k.make(*front->AddComponent<BoxCollider>(), w);
        RaycastHit hit;
        // Bit 7 is removed from the default mask rather than from a full one, so the layer 2 case
        // still depends on what the default leaves out.
        ASSERT_TRUE(Physics::Raycast(w, Towards(0, 0), hit, Physics::Infinity,
                                     ~(1u << 7) & Physics::DefaultRaycastLayers))
            << k.name;
        EXPECT_EQ(hit.object, back) << k.name;
    }
}

TEST_F(RaycastTest, TriggersAreHitAndLayerTwoOnlyThroughAnExplicitMask) {
    Box("Floor", {0, 0, 0});
    BoxCollider* area = Box("Area", {0, 0, 5});
    area->isTrigger = true;
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(world, Towards(0, 0), hit));
    EXPECT_EQ(hit.collider, area);

    area->object().SetLayer(Physics::IgnoreRaycastLayer);
    ASSERT_TRUE(Physics::Raycast(world, Towards(0, 0), hit));
    EXPECT_EQ(hit.object->name(), "Floor");
    // The same collider on the same layer is hit again once the mask includes it, so the layer
    // alone hid it.
    ASSERT_TRUE(Physics::Raycast(world, Towards(0, 0), hit, Physics::Infinity, Physics::AllLayers));
    EXPECT_EQ(hit.collider, area);
}

TEST_F(RaycastTest, BoxFollowsRotationScaleAndCentre) {
    // A unit box stretched four times along x, then turned a quarter about y: long along z.
    BoxCollider* box = Box("Beam", {0, 0, 0});
    box->transform().SetLocalScale({4, 1, 1});
    box->transform().SetLocalEulerAngles({0, 90, 0});
    RaycastHit hit;
    // After the turn the beam reaches 2 along z and 0.5 along x, so this ray meets z = 2 at
    // distance 8. The ray at x = 0.6 would hit if the rotation were ignored, as the unturned beam
    // reaches x = 2.
    ASSERT_TRUE(Physics::Raycast(world, Towards(0.4f, 0), hit));
    EXPECT_NEAR(hit.distance, 8.0f, 1e-5f);
    EXPECT_NEAR(hit.normal.z, 1.0f, 1e-6f);
    EXPECT_FALSE(Physics::Raycast(world, Towards(0.6f, 0), hit));

    // Turned by 45 degrees the square's faces lie on |x| + |z| = sqrt(2).
    box->transform().SetLocalScale({2, 2, 2});
    box->transform().SetLocalEulerAngles({0, 45, 0});
    // At x = 0.5 the face |x| + |z| = sqrt(2) lies at z = 1.414 - 0.5 = 0.914, and its normal
    // points equally along x and z.
    ASSERT_TRUE(Physics::Raycast(world, Towards(0.5f, 0), hit));
    EXPECT_NEAR(hit.point.z, std::sqrt(2.0f) - 0.5f, 1e-5f);
    EXPECT_NEAR(hit.normal.x, std::sqrt(0.5f), 1e-5f);
    EXPECT_NEAR(hit.normal.z, std::sqrt(0.5f), 1e-5f);

    // A parent's non-uniform scale and the collider's centre (in local units) apply too.
    SceneObject* parent = world.CreateObject("Parent");
    parent->transform().SetLocalScale({1, 1, 3});
    box->transform().SetLocalEulerAngles({0, 0, 0});
    box->transform().SetLocalScale({1, 1, 1});
    // Passing false keeps the local values, so the parent's scale acts on the box. Its front face
    // is at 1 + 0.5 = 1.5 locally, and three times that gives 4.5.
    box->object().SetParent(parent, false);
    box->center = {0, 0, 1};
    ASSERT_TRUE(Physics::Raycast(world, Towards(0, 0), hit));
    EXPECT_NEAR(hit.point.z, 3.0f + 1.5f, 1e-5f);
}

TEST_F(RaycastTest, CapsuleAndSphereShapes) {
    SceneObject* o = world.CreateObject("Pillar");
    auto* capsule = o->AddComponent<CapsuleCollider>();
    capsule->radius = 0.5f;
    capsule->height = 4.0f;  // segment from y = -1.5 to 1.5
    struct Case {
        float y;
        bool hits;
        float z;
    };
    // At y = 1.8 the ray is 0.3 above the centre of the upper cap, so it meets z = sqrt(0.25 -
    // 0.09) = 0.4. The capsule ends at y = 2, so 2.1 misses.
    const Case cases[] = {{0.0f, true, 0.5f}, {1.5f, true, 0.5f}, {1.8f, true, 0.4f}, {2.1f, false, 0.0f}};
    for (const Case& k : cases) {
        RaycastHit hit;
        ASSERT_EQ(Physics::Raycast(world, Towards(0, k.y), hit), k.hits) << "y = " << k.y;
        if (k.hits) {
            EXPECT_NEAR(hit.point.z, k.z, 1e-5f) << "y = " << k.y;
        }
    }

    // The radius follows the larger of the two cross-axis scales; the caps eat into the height.
    o->transform().SetLocalScale({1, 1, 3});
    RaycastHit hit;
    // The z scale of 3 makes the radius 1.5 while the height stays 4, which leaves a segment from
    // y = -0.5 to 0.5. The ray at y = 0.5 therefore still meets the full radius, and 2.1 still
    // passes over the top.
    ASSERT_TRUE(Physics::Raycast(world, Towards(0, 0), hit));
    EXPECT_NEAR(hit.point.z, 1.5f, 1e-5f);
    ASSERT_TRUE(Physics::Raycast(world, Towards(0, 0.5f), hit));
    EXPECT_NEAR(hit.point.z, 1.5f, 1e-5f);
    EXPECT_FALSE(Physics::Raycast(world, Towards(0, 2.1f), hit));

    capsule->direction = 0;  // along x now: a ray from above meets it anywhere along x
    o->transform().SetLocalScale({1, 1, 1});
    ASSERT_TRUE(Physics::Raycast(world, Ray{{1.4f, 10, 0}, {0, -1, 0}}, hit));
    EXPECT_NEAR(hit.point.y, 0.5f, 1e-5f);

    SceneObject* ball = world.CreateObject("Ball");
    ball->transform().SetLocalPosition({5, 0, 0});
    ball->transform().SetLocalScale({1, 2, 1});
    ball->AddComponent<SphereCollider>();
    // The y scale of 2 doubles the ball's radius from 0.5 to 1. The capsule ends at x = 2, well
    // clear of this ray.
    ASSERT_TRUE(Physics::Raycast(world, Ray{{5, 10, 0}, {0, -1, 0}}, hit));
    EXPECT_NEAR(hit.point.y, 1.0f, 1e-5f);
    EXPECT_EQ(hit.object, ball);
}

TEST_F(RaycastTest, ChangedSizesTakeEffectOnTheNextQuery) {
    BoxCollider* box = Box("Box", {0, 0, 0});
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast(world, Towards(0.8f, 0), hit));
    // The half width grows from 0.5 to 1, so the ray at x = 0.8 now hits, at z = 1. Plain field
    // writes must be enough, with no call to announce the change.
    box->size *= 2.0f;
    ASSERT_TRUE(Physics::Raycast(world, Towards(0.8f, 0), hit));
    EXPECT_FLOAT_EQ(hit.distance, 9.0f);
    box->center = {0, 0, 1};
    ASSERT_TRUE(Physics::Raycast(world, Towards(0.8f, 0), hit));
    EXPECT_FLOAT_EQ(hit.distance, 8.0f);

    // The colliders of an object are found like any component, for scaling them.
    std::vector<Collider*> colliders;
    // Asking for the base type must find the derived box collider.
    box->object().GetComponents<Collider>(colliders);
    ASSERT_EQ(colliders.size(), 1u);
    EXPECT_EQ(colliders[0], box);
}

TEST_F(RaycastTest, RayStartingInsideAColliderLeavesItWithoutAHit) {
    Box("Room", {0, 0, 0}, glm::vec3(4.0f));
    Box("Wall", {0, 0, -10});
    RaycastHit hit;
    // The ray starts in the middle of the room and would leave it at distance 2, long before the
    // wall at 9.5. Reporting the inside of the room's face would make the room the nearest hit.
    ASSERT_TRUE(Physics::Raycast(world, Ray{{0, 0, 0}, {0, 0, -1}}, hit));
    EXPECT_EQ(hit.object->name(), "Wall");
}

TEST_F(RaycastTest, CollidersEnabledBeforeInstallingTakePart) {
    World w;
    SceneObject* o = w.CreateObject("Early");
    o->AddComponent<SphereCollider>();
    // The sphere already exists here, so installing has to pick up colliders that are present as
    // well as later ones.
    InstallPhysics(w);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(w, Towards(0, 0), hit));
    EXPECT_EQ(hit.object, o);
}

}  // namespace
