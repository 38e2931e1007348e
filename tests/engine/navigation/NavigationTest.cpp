/*
 * Builds small levels out of box floors and walls, attaches them to a world and checks the
 * walkable area, the paths and the agent's movement against distances worked out by hand. A level
 * is assembled as a detached tree and finished before it is attached, after which the tests query
 * its mesh directly or give an agent a destination and step the world. Most expected numbers
 * follow from one rule: the area keeps the agent's radius of 0.5 away from walls and floor edges.
 * The time scale is shared by all worlds, so the fixture resets it after every test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/object/Time.h"
#include "engine/object/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"

using namespace engine;

namespace {

// Frame counts below convert at 60 to the second, so 15 steps are a quarter of a second.
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kObstacleLayer = 8;

// A level as content builds it: a detached tree that is put into the world in one go.
class LevelBuilder {
public:
    // The surface sits on the root, which marks everything below it as one level with its own
    // area.
    explicit LevelBuilder(std::string name) : root_(std::make_unique<SceneObject>(std::move(name))) {
        root_->AddComponent<NavMeshSurface>();
    }
    // Hands back the collider so that a test can still make it a trigger or switch its object off
    // before the level is attached. The tree owns it.
    BoxCollider* Box(const std::string& name, int layer, glm::vec3 center, glm::vec3 size) {
        SceneObject* o = root_->AddDetachedChild(std::make_unique<SceneObject>(name));
        o->SetLayer(layer);
        o->transform().SetLocalPosition(center);
        auto* box = o->AddComponent<BoxCollider>();
        box->size = size;
        return box;
    }
    // A floor whose top face lies at height 0.
    BoxCollider* Floor(const std::string& name, glm::vec2 min, glm::vec2 max, int layer = 0) {
        // The y of min and max stands for z in the world. From {10, -2} to {14, 2} this gives the
        // centre (12, -0.5, 0) and the size (4, 1, 4); a thickness of 1 centred at -0.5 puts the
        // top at 0.
        return Box(name, layer, {(min.x + max.x) / 2, -0.5f, (min.y + max.y) / 2},
                   {max.x - min.x, 1, max.y - min.y});
    }
    // The agent carries a collider of its own, on layer 2, so that its body does not cut a hole in
    // the area it stands on.
    NavMeshAgent* Agent(glm::vec3 at) {
        SceneObject* o = root_->AddDetachedChild(std::make_unique<SceneObject>("Player"));
        o->SetLayer(2);
        o->transform().SetLocalPosition(at);
        o->AddComponent<CapsuleCollider>();
        return o->AddComponent<NavMeshAgent>();
    }
    SceneObject& root() { return *root_; }
    // Gives the tree away, so root() must not be used afterwards. Pointers to agents and colliders
    // taken earlier remain in use by the tests, as the objects now belong to the world.
    SceneObject* Attach(World& world) { return world.Attach(std::move(root_)); }

private:
    std::unique_ptr<SceneObject> root_;
};

class NavigationTest : public ::testing::Test {
protected:
    // Runs even when a failed ASSERT leaves a test while the clock is stopped; otherwise every
    // later test would stand still.
    void TearDown() override { Time::SetTimeScale(1.0f); }

    // A 20 x 20 floor around the origin with a wall across the middle: x in [-1, 1], z in [-4, 4].
    LevelBuilder Standard(const std::string& name = "Lvl_001A") {
        LevelBuilder level(name);
        level.Floor("Floor", {-10, -10}, {10, 10});
        level.Box("Wall", kObstacleLayer, {0, 1, 0}, {2, 2, 8});
        return level;
    }
    void Steps(int frames) {
        for (int i = 0; i < frames; ++i) world.Step(kFrame);
    }
    // Sums the straight legs between neighbouring corners. With fewer than two corners there is no
    // leg and the length is 0.
    static float PathLength(const std::vector<glm::vec3>& corners) {
        float total = 0.0f;
        for (size_t i = 1; i < corners.size(); ++i) total += glm::length(corners[i] - corners[i - 1]);
        return total;
    }

    World world;
    // Must be declared after world, because members are initialised in order of declaration and
    // this one needs a finished world.
    NavigationWorld& navigation = InstallNavigation(world);
};

TEST_F(NavigationTest, WalkableAreaComesFromTheLevelsOwnColliders) {
    LevelBuilder level = Standard();
    level.Floor("Annex", {10, -2}, {14, 2}, 10);                                   // tutorial floor, abutting
    level.Box("Marker", 2, {-5, 0.5f, -5}, {1, 1, 1});                             // layer 2: not an obstacle
    level.Box("Area", kObstacleLayer, {5, 0.5f, 5}, {1, 1, 1})->isTrigger = true;  // triggers are not
    level.Box("Lamp", kObstacleLayer, {-5, 6, 5}, {1, 1, 1});                      // above the agent's head
    level.Box("Hidden", kObstacleLayer, {5, 0.5f, -5}, {1, 1, 1})->object().SetActive(false);
    level.Box("Bush", kObstacleLayer, {-6, 0.5f, 0}, {1, 1, 1});
    level.Agent({-8, 0, -8});
    level.Attach(world);
    // This box stands on the level's floor and on the obstacle layer, but outside the level's
    // tree, so the point {6, 0, 0} must stay walkable.
    SceneObject* elsewhere = world.CreateObject("Elsewhere");  // not part of the level
    elsewhere->transform().SetLocalPosition({6, 0.5f, 0});
    elsewhere->AddComponent<BoxCollider>()->object().SetLayer(kObstacleLayer);

    const NavMesh& mesh = navigation.surfaces().at(0)->mesh();
    struct Case {
        glm::vec3 point;
        bool walkable;
    };
    // Pairs of points straddle an edge moved in by the radius. The wall ends at x 1, so 1.4 is
    // blocked and 1.6 is free; the floor ends at x 10, so 9.4 is free and 9.6 is not. Where the
    // annex joins the floor there is no edge, so {10, 0, 0} is walkable and the limit moves out to
    // 13.5. The annex is 4 deep, so z 1.6 on it is already too near its side.
    const Case cases[] = {
        {{-5, 0, 0}, true},     {{0, 0, 0}, false},     {{1.4f, 0, 0}, false}, {{1.6f, 0, 0}, true},
        {{9.4f, 0, 5}, true},   {{9.6f, 0, 5}, false},  {{10.0f, 0, 0}, true}, {{13.4f, 0, 0}, true},
        {{13.6f, 0, 0}, false}, {{12, 0, 1.6f}, false}, {{-5, 0, -5}, true},   {{5, 0, 5}, true},
        {{-5, 0, 5}, true},     {{5, 0, -5}, true},     {{-8, 0, -8}, true},   {{6, 0, 0}, true},
        {{-6, 0, 0.9f}, false}, {{-6, 0, 1.1f}, true},  {{0, 0, 4.4f}, false}, {{0, 0, 4.6f}, true},
        {{20, 0, 0}, false},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(mesh.IsWalkable(k.point), k.walkable) << k.point.x << ", " << k.point.z;
    }
    EXPECT_FLOAT_EQ(mesh.settings().agentRadius, 0.5f) << "taken from the level's agent";
}

TEST_F(NavigationTest, DestinationMovesToTheNearestWalkablePoint) {
    LevelBuilder level = Standard();
    NavMeshAgent* agent = level.Agent({-5, 0, 0});
    level.Attach(world);
    struct Case {
        glm::vec3 asked;
        glm::vec3 expected;
    };
    // Around a wall corner the area's edge is an arc of radius 0.5. The point asked for lies
    // diagonally off the corner (1, 4), so the nearest free point is on the same diagonal, 0.3536
    // along each axis: about (1.354, 4.354).
    const float corner = 0.5f * std::sqrt(0.5f);
    // The nearest side decides. From {-0.2, 0, 3.9} the way out past the wall's end is 0.6 long,
    // against 1.3 through its side, so z changes and x stays.
    const Case cases[] = {
        {{-3, 0, 2}, {-3, 0, 2}},      // walkable: kept as it is
        {{-3, 7, 2}, {-3, 0, 2}},      // onto the ground's height
        {{0.9f, 0, 0}, {1.5f, 0, 0}},  // inside the wall: out through its near side
        {{-0.2f, 0, 3.9f}, {-0.2f, 0, 4.5f}},
        {{1.2f, 0, 4.2f}, {1 + corner, 0, 4 + corner}},  // beside its corner: onto the rounding
        {{15, 0, 3}, {9.5f, 0, 3}},                      // off the floor
        {{15, 0, 15}, {9.5f, 0, 9.5f}},                  // off the floor's corner
    };
    for (const Case& k : cases) {
        ASSERT_TRUE(agent->SetDestination(k.asked));
        const glm::vec3 d = agent->destination();
        EXPECT_NEAR(d.x, k.expected.x, 2e-4f) << k.asked.x << ", " << k.asked.z;
        EXPECT_NEAR(d.z, k.expected.z, 2e-4f) << k.asked.x << ", " << k.asked.z;
        EXPECT_EQ(d.y, 0.0f);
        // The moved point lies right on the edge of the area, where rounding could put it just
        // outside; it still has to count as walkable.
        EXPECT_TRUE(agent->surface()->mesh().IsWalkable(d));
    }
}

TEST_F(NavigationTest, PathGoesAroundAnObstacleAndArrivesExactly) {
    LevelBuilder level = Standard();
    NavMeshAgent* agent = level.Agent({-5, 0, 0});
    agent->speed = 4.0f;
    level.Attach(world);
    // Falls back to the level's single surface in case the agent has not yet been given one at
    // this point.
    const NavMesh& mesh = agent->surface() ? agent->surface()->mesh() : navigation.surfaces().at(0)->mesh();
    ASSERT_TRUE(agent->SetDestination({5, 0, 0}));
    ASSERT_EQ(agent->pathStatus(), NavPathStatus::Complete);
    const auto corners = agent->corners();
    // The straight line from start to goal runs through the wall, so a valid path needs at least
    // one corner between its ends.
    ASSERT_GE(corners.size(), 3u);
    EXPECT_EQ(corners.front(), glm::vec3(-5, 0, 0));
    EXPECT_EQ(corners.back(), glm::vec3(5, 0, 0));
    for (size_t i = 1; i < corners.size(); ++i)
        EXPECT_TRUE(mesh.IsClearLine(corners[i - 1], corners[i])) << i;
    // The shortest way wraps the wall's end, rounded by the agent's radius: two tangents of
    // 5.635, two arcs of 0.437 and the 2 units across the end, 14.14 in all.
    EXPECT_GT(PathLength(corners), 14.13f);
    // The lower bound catches a path that cuts into the clearance, the upper one allows 3 percent
    // for corners that do not follow the arcs exactly: 14.14 becomes about 14.56.
    EXPECT_LT(PathLength(corners), 14.14f * 1.03f);
    EXPECT_NEAR(agent->remainingDistance(), PathLength(corners), 1e-4f);

    SceneObject& player = agent->object();
    int frames = 0;
    // At 4 units a second the 14.14 units take about 3.5 seconds plus starting and stopping, so
    // 600 frames leave ample room and merely bound the loop.
    while (agent->hasPath() && frames < 600) {
        world.Step(kFrame);
        ++frames;
        // Checked on every frame, because an agent that cuts a corner between two path points
        // would still arrive correctly.
        ASSERT_TRUE(mesh.IsWalkable(player.transform().position())) << "frame " << frames;
        ASSERT_LE(glm::length(agent->velocity()), agent->speed + 1e-3f);
    }
    EXPECT_FALSE(agent->hasPath());
    // Compared exactly: the agent has to land on the destination itself and not merely close to
    // it.
    EXPECT_EQ(player.transform().position(), glm::vec3(5, 0, 0));
    EXPECT_EQ(agent->nextPosition(), agent->destination());
    EXPECT_EQ(agent->remainingDistance(), 0.0f);
    // The frame of arrival may still have covered ground, so the velocity is looked at after one
    // more step without a path.
    Steps(1);
    EXPECT_EQ(agent->velocity(), glm::vec3(0.0f));
    EXPECT_EQ(player.transform().position(), glm::vec3(5, 0, 0)) << "stays put";
}

// Three walls with their gaps at alternate ends: the only way winds through each gap, so a
// search that skips cells must still find the turns into them.
TEST_F(NavigationTest, PathWindsThroughNarrowGapsAtAlternateEnds) {
    LevelBuilder level("Lvl_003A");
    level.Floor("Floor", {-10, -10}, {10, 10});
    level.Box("WallA", kObstacleLayer, {-1.25f, 1, -5}, {17.5f, 2, 0.5f});  // gap at x 7.5..10
    level.Box("WallB", kObstacleLayer, {1.25f, 1, 0}, {17.5f, 2, 0.5f});    // gap at x -10..-7.5
    level.Box("WallC", kObstacleLayer, {-1.25f, 1, 5}, {17.5f, 2, 0.5f});   // gap at x 7.5..10
    level.Attach(world);
    NavMesh& mesh = navigation.surfaces().at(0)->mesh();
    struct Case {
        glm::vec3 from, to;
        float shortest;  // the straight legs between the gaps' inner corners, ignoring the radius
    };
    // The legs run between the wall ends on the walls' centre lines. For the first case they are
    // 15.79, 15.81, 15.81 and 15.79, together 63.2. The second case is the same way backwards, so
    // the search has to do equally well in both directions.
    for (const auto& [from, to, shortest] : std::vector<Case>{{{-8, 0, -8}, {-8, 0, 8}, 63.2f},
                                                             {{-8, 0, 8}, {-8, 0, -8}, 63.2f},
                                                             {{9, 0, -9}, {-9, 0, 9}, 52.8f}}) {
        std::vector<glm::vec3> corners;
        ASSERT_EQ(mesh.FindPath(from, to, corners), NavPathStatus::Complete);
        EXPECT_EQ(corners.front(), from);
        EXPECT_EQ(corners.back(), to);
        for (size_t i = 1; i < corners.size(); ++i) EXPECT_TRUE(mesh.IsClearLine(corners[i - 1], corners[i])) << i;
        EXPECT_GT(PathLength(corners), shortest);
        // Real paths are longer than the ideal since they keep clear of the wall ends. Twelve
        // percent covers that, up to about 70.8 for the first case, while a badly placed turn goes
        // beyond it.
        EXPECT_LT(PathLength(corners), shortest * 1.12f) << "a detour";
    }
}

TEST_F(NavigationTest, ComesToRestOnTheDestinationWithoutOvershoot) {
    struct Case {
        const char* name;
        glm::vec3 levelOffset;
        float speed;
        float acceleration;
    };
    // An acceleration of 0 stands for no ramp at all: the agent must still move and arrive. The
    // offset level shows that positions are handled in world space and that arrival stays exact
    // away from the origin.
    const Case cases[] = {
        {"walking", {0, 0, 0}, 3, 8},
        {"running", {0, 0, 0}, 6, 8},
        {"gentle acceleration", {0, 0, 0}, 6, 1.5f},
        {"instant speed", {0, 0, 0}, 6, 0},
        {"level placed away from the origin", {37.25f, 0, -12.5f}, 6, 8},
    };
    for (const Case& k : cases) {
        // A fresh world for each case, so that no earlier level or agent is around to be chosen or
        // met.
        World w;
        InstallNavigation(w);
        LevelBuilder level = Standard();
        // Set before attaching, so the area is built where the level finally stands. The agent's
        // own position is local to this root, whereas the target below is given in world
        // coordinates.
        level.root().transform().SetLocalPosition(k.levelOffset);
        NavMeshAgent* agent = level.Agent({5, 0, -7});
        agent->speed = k.speed;
        agent->acceleration = k.acceleration;
        level.Attach(w);
        const glm::vec3 target = k.levelOffset + glm::vec3(5.3f, 0, 6.1f);
        ASSERT_TRUE(agent->SetDestination(target)) << k.name;
        const glm::vec3 goal = agent->destination();
        float previous = glm::length(goal - agent->transform().position());
        for (int i = 0; i < 600 && agent->hasPath(); ++i) {
            w.Step(kFrame);
            const float now = glm::length(goal - agent->transform().position());
            // The way is a clear straight line beside the wall, so the distance can only shrink.
            // An overshoot would make it grow on some frame, which a check of the final position
            // alone would miss. The small margin absorbs float rounding.
            ASSERT_LE(now, previous + 1e-5f) << k.name << ": moved away from the destination";
            previous = now;
        }
        const glm::vec3 at = agent->transform().position();
        // The offset is compared as a squared length, so the limit is about 1e-10, the square of
        // 0.00001.
        const glm::vec3 diff = at - goal;
        // What the player's idle test asks: within 0.00001 units.
        EXPECT_LT(glm::dot(diff, diff), 9.9999994e-11f) << k.name;
        EXPECT_EQ(at.y, 0.0f) << k.name;
        EXPECT_EQ(goal.y, 0.0f) << k.name;
        EXPECT_FALSE(agent->hasPath()) << k.name;
    }
}

TEST_F(NavigationTest, SpeedAndAccelerationAreHonoured) {
    LevelBuilder level = Standard();
    NavMeshAgent* agent = level.Agent({5, 0, -9});
    agent->speed = 3.0f;
    agent->acceleration = 6.0f;
    level.Attach(world);
    // A straight run of 18 units, long enough that slowing down for the goal does not begin while
    // the speeds below are measured.
    ASSERT_TRUE(agent->SetDestination({5, 0, 9}));
    // 15 frames at 6 units per second squared give 0.25 * 6 = 1.5, half of the full speed.
    Steps(15);  // a quarter second: still speeding up
    EXPECT_NEAR(glm::length(agent->velocity()), 1.5f, 1e-3f);
    Steps(45);
    EXPECT_NEAR(glm::length(agent->velocity()), 3.0f, 1e-4f);
    // Half a second to reach speed (0.75 units), then half a second at full speed (1.5 units).
    EXPECT_NEAR(agent->transform().position().z, -9 + 0.75f + 1.5f, 0.06f);

    agent->speed = 1.0f;  // slows down at the same rate
    // 10 frames take off 6 / 6 = 1, from 3 down to 2. The new limit of 1 is reached after 20
    // frames and must then hold, which the next 30 steps show.
    Steps(10);
    EXPECT_NEAR(glm::length(agent->velocity()), 2.0f, 1e-3f);
    Steps(30);
    EXPECT_NEAR(glm::length(agent->velocity()), 1.0f, 1e-4f);
}

TEST_F(NavigationTest, StandsStillWhileTheGameClockIsStoppedOrTheAgentIsStopped) {
    LevelBuilder level = Standard();
    NavMeshAgent* agent = level.Agent({5, 0, -9});
    level.Attach(world);
    ASSERT_TRUE(agent->SetDestination({5, 0, 9}));
    Steps(30);
    const glm::vec3 held = agent->transform().position();
    // A stopped clock must freeze the agent in mid-walk without costing it its path, so that it
    // goes on by itself when time runs again.
    Time::SetTimeScale(0.0f);
    Steps(60);
    EXPECT_EQ(agent->transform().position(), held);
    EXPECT_EQ(agent->velocity(), glm::vec3(0.0f));
    EXPECT_TRUE(agent->hasPath());
    Time::SetTimeScale(1.0f);
    Steps(1);
    EXPECT_GT(agent->transform().position().z, held.z);

    agent->isStopped = true;
    // Two seconds let the agent come to rest, as a stop need not be immediate; its place is noted
    // after that and must not change.
    Steps(120);
    const glm::vec3 halted = agent->transform().position();
    Steps(10);
    EXPECT_EQ(agent->transform().position(), halted);
    EXPECT_TRUE(agent->hasPath());
    // No new destination is set: the path was kept during the stop, and the agent finishes it from
    // where it stands.
    agent->isStopped = false;
    Steps(600);
    EXPECT_EQ(agent->transform().position(), glm::vec3(5, 0, 9));

    // A disabled agent keeps its place and forgets its path.
    ASSERT_TRUE(agent->SetDestination({5, 0, -9}));
    // Unlike isStopped, disabling drops the path, so enabling the agent again would need a new
    // destination.
    agent->SetEnabled(false);
    Steps(30);
    EXPECT_EQ(agent->transform().position(), glm::vec3(5, 0, 9));
    EXPECT_FALSE(agent->hasPath());
}

TEST_F(NavigationTest, UnreachableDestinationEndsAsNearAsTheAreaAllows) {
    LevelBuilder level("Lvl_002A");
    level.Floor("Floor", {-10, -10}, {10, 10});
    level.Box("Fence", kObstacleLayer, {0, 1, 0}, {1, 2, 20});  // cuts the floor in two
    NavMeshAgent* agent = level.Agent({-5, 0, 0});
    level.Attach(world);
    // The call succeeds although the point cannot be reached; the Partial status is what tells a
    // caller that the destination was changed.
    ASSERT_TRUE(agent->SetDestination({5, 0, 2}));
    EXPECT_EQ(agent->pathStatus(), NavPathStatus::Partial);
    const glm::vec3 end = agent->destination();
    // The fence covers x from -0.5 to 0.5, so with the radius the agent's side ends at -1. The
    // lower limit of -1.3 allows for the end point not being the very nearest.
    EXPECT_LT(end.x, -1.0f + 1e-3f) << "on the agent's own side";
    EXPECT_GT(end.x, -1.3f);
    Steps(600);
    EXPECT_FALSE(agent->hasPath());
    // The agent walks to the replaced destination and stops exactly there, just as for one it can
    // reach.
    EXPECT_EQ(agent->transform().position(), end);
}

TEST_F(NavigationTest, EachLevelHasItsOwnAreaAndAgentsUseTheirs) {
    LevelBuilder a("Lvl_001A");
    a.Floor("Floor", {-10, -10}, {10, 10});
    NavMeshAgent* inA = a.Agent({0, 0, 0});
    a.Attach(world);
    LevelBuilder b("Lvl_002A");
    b.Floor("Floor", {30, -10}, {50, 10});
    SceneObject* rootB = b.Attach(world);
    ASSERT_EQ(navigation.surfaces().size(), 2u);

    // A destination over the other level is held to the agent's own level.
    ASSERT_TRUE(inA->SetDestination({40, 0, 0}));
    // The agent's own floor ends at x 10, less the radius 9.5, although {40, 0, 0} is walkable on
    // the other level.
    EXPECT_NEAR(inA->destination().x, 9.5f, 1e-4f);

    // An agent outside every level takes the area it stands on.
    SceneObject* stray = world.CreateObject("Stray");
    stray->transform().SetLocalPosition({41, 0, 1});
    auto* agent = stray->AddComponent<NavMeshAgent>();
    ASSERT_TRUE(agent->SetDestination({0, 0, 0}));
    // The stray stands at x 41, on the second floor, which begins at 30; with the radius the
    // nearest point to the origin has x 30.5.
    EXPECT_NEAR(agent->destination().x, 30.5f, 1e-4f);
    EXPECT_EQ(agent->surface(), rootB->GetComponent<NavMeshSurface>());

    EXPECT_TRUE(agent->Warp({5, 0, 5}));
    EXPECT_EQ(stray->transform().position(), glm::vec3(5, 0, 5));
    // Warping onto the other level also changes the surface, so later destinations are held to the
    // area the agent now stands on.
    EXPECT_EQ(agent->surface(), inA->object().parent()->GetComponent<NavMeshSurface>());
}

TEST_F(NavigationTest, AreaIsRebuiltOnlyWhenAsked) {
    LevelBuilder level = Standard();
    SceneObject* root = level.Attach(world);
    // Kept across the rebuild on purpose: the mesh is rebuilt in place, so a reference taken
    // earlier sees the new area.
    const NavMesh& mesh = root->GetComponent<NavMeshSurface>()->mesh();
    EXPECT_TRUE(mesh.IsWalkable({-6, 0, 6}));
    SceneObject* crate = world.CreateObject("Crate", root);
    crate->SetLayer(kObstacleLayer);
    crate->transform().SetLocalPosition({-6, 0.5f, 6});
    crate->AddComponent<SphereCollider>();
    // Adding a collider does not touch the area, so the crate's spot still counts as walkable
    // until BuildFor is called.
    EXPECT_TRUE(mesh.IsWalkable({-6, 0, 6}));
    NavMeshSurface& surface = NavigationWorld::BuildFor(*root);
    EXPECT_EQ(&surface.mesh(), &mesh);
    EXPECT_FALSE(mesh.IsWalkable({-6, 0, 6}));
    // The sphere and the agent's radius together block 1 unit around z 6, so the edge is at 7:
    // 6.95 is inside and 7.05 is free.
    EXPECT_FALSE(mesh.IsWalkable({-6, 0, 6.95f}));
    EXPECT_TRUE(mesh.IsWalkable({-6, 0, 7.05f}));

    // A root without a surface gets one.
    SceneObject* bare = world.CreateObject("Bare");
    SceneObject* floor = world.CreateObject("Floor", bare);
    floor->transform().SetLocalPosition({0, -0.5f, 40});
    floor->AddComponent<BoxCollider>()->size = {4, 1, 4};
    NavMeshSurface& made = NavigationWorld::BuildFor(*bare);
    EXPECT_TRUE(made.mesh().IsWalkable({0, 0, 40}));
    // The floor is centred at z 40 and 4 long, so it ends at 42 and the area at 41.5, just short
    // of this point.
    EXPECT_FALSE(made.mesh().IsWalkable({0, 0, 41.6f}));
}

}  // namespace
