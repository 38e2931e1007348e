// Path queries on a level-sized walkable area and ray casts against a level's worth of
// colliders: both run in response to taps, and should stay far below a frame's budget.
#include <benchmark/benchmark.h>

#include <glm/geometric.hpp>
#include <memory>
#include <vector>

#include "engine/base/Random.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/object/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"

using namespace engine;

namespace {

// A 20 x 20 floor with twelve obstacles: walls, crates and round things, spread over it.
SceneObject* BuildLevel(World& world) {
    // The level is put together detached, under a root that carries the surface, so every collider
    // is in place when the world receives it.
    auto root = std::make_unique<SceneObject>("Lvl_Bench");
    root->AddComponent<NavMeshSurface>();
    auto add = [&](const char* name, int layer, glm::vec3 at, glm::vec3 size, float yaw = 0.0f) {
        SceneObject* o = root->AddDetachedChild(std::make_unique<SceneObject>(name));
        o->SetLayer(layer);
        o->transform().SetLocalPosition(at);
        o->transform().SetLocalEulerAngles({0, yaw, 0});
        o->AddComponent<BoxCollider>()->size = size;
        return o;
    };
    // Centred at -0.5 and 1 high, the floor has its top at y = 0, the height used for the path end
    // points.
    add("Floor", 0, {0, -0.5f, 0}, {20, 1, 20});
    // Each centre is half the obstacle's height above 0, so the obstacles stand on the floor: 2
    // high at y = 1, 1 high at y = 0.5.
    const struct {
        glm::vec3 at;
        glm::vec3 size;
        float yaw;
    } obstacles[] = {
        {{-6, 1, -4}, {1, 2, 7}, 0},         {{-2, 1, 3}, {6, 2, 1}, 0},     {{3, 1, -5}, {1, 2, 8}, 0},
        {{6, 1, 4}, {4, 2, 1}, 30},          {{0, 0.5f, -1}, {2, 1, 2}, 45}, {{-7, 0.5f, 6}, {1, 1, 1}, 0},
        {{7, 0.5f, -7}, {1.5f, 1, 1.5f}, 0}, {{-4, 0.5f, -8}, {3, 1, 1}, 0}, {{5, 0.5f, 0}, {1, 1, 3}, 60},
        {{-8, 0.5f, 0}, {1, 1, 1}, 0},       {{1, 0.5f, 7}, {2, 1, 1}, 15},  {{8, 0.5f, 8}, {1, 1, 1}, 0},
    };
    for (const auto& o : obstacles) add("Obstacle", 8, o.at, o.size, o.yaw);
    return world.Attach(std::move(root));
}

// The length of a path, reported next to its time so that a faster search shows it finds
// as short a way.
double PathLength(const std::vector<glm::vec3>& corners) {
    double total = 0.0;
    // Starting at 1 pairs each corner with the one before it; an empty path or a single corner
    // gives 0.
    for (size_t i = 1; i < corners.size(); ++i) total += glm::length(corners[i] - corners[i - 1]);
    return total;
}

void BM_PathAcrossTheLevel(benchmark::State& state) {
    World world;
    InstallNavigation(world);
    SceneObject* level = BuildLevel(world);
    NavMesh& mesh = level->GetComponent<NavMeshSurface>()->mesh();
    std::vector<glm::vec3> corners;
    // One vector serves all iterations, with room for 64 corners, so a path up to that length
    // needs no growth inside the timed loop.
    corners.reserve(64);
    for (auto _ : state) {
        // Both ends lie one unit in from opposite corners of the floor, which spans -10 to 10.
        const NavPathStatus status = mesh.FindPath({-9, 0, -9}, {9, 0, 9}, corners);
        // Keeps the compiler from dropping work whose result nothing else reads.
        benchmark::DoNotOptimize(status);
        benchmark::DoNotOptimize(corners.data());
    }
    // The query never changes, so the path left from the last iteration stands for all of them.
    state.counters["corners"] = static_cast<double>(corners.size());
    state.counters["length"] = PathLength(corners);
}
BENCHMARK(BM_PathAcrossTheLevel)->Unit(benchmark::kMicrosecond);

void BM_PathBetweenRandomPoints(benchmark::State& state) {
    World world;
    InstallNavigation(world);
    SceneObject* level = BuildLevel(world);
    NavMesh& mesh = level->GetComponent<NavMeshSurface>()->mesh();
    std::vector<glm::vec3> corners;
    corners.reserve(64);
    std::vector<glm::vec3> points;
    // Seeded just before the points are drawn, so each run gets the same 256 points.
    Random::Seed(7);
    for (int i = 0; i < 256; ++i)
        points.push_back({Random::Range(-10.0f, 10.0f), 0, Random::Range(-10.0f, 10.0f)});
    // An untimed pass over every pair. The sum therefore does not depend on how many iterations
    // the timed loop happens to run, and can be compared between runs.
    double total = 0.0;
    for (size_t i = 0; i < 256; ++i) {
        // The offset of 101 pairs each point with a different one and wraps at the end: i = 200
        // goes to 301 % 256 = 45.
        mesh.FindPath(points[i], points[(i + 101) % 256], corners);
        total += PathLength(corners);
    }
    state.counters["length_256"] = total;
    size_t i = 0;
    for (auto _ : state) {
        const NavPathStatus status = mesh.FindPath(points[i % 256], points[(i + 101) % 256], corners);
        benchmark::DoNotOptimize(status);
        ++i;
    }
}
BENCHMARK(BM_PathBetweenRandomPoints)->Unit(benchmark::kMicrosecond);

// A generated 40 x 40 level with 50 obstacles (crates and walls, turned every way), seeded so
// that every run measures the same level; the path runs from corner to corner.
SceneObject* BuildLargeLevel(World& world) {
    auto root = std::make_unique<SceneObject>("Lvl_Large");
    root->AddComponent<NavMeshSurface>();
    auto add = [&](int layer, glm::vec3 at, glm::vec3 size, float yaw) {
        // The layer also picks the name: 0 makes the floor, anything else an obstacle.
        SceneObject* o = root->AddDetachedChild(std::make_unique<SceneObject>(layer ? "Obstacle" : "Floor"));
        o->SetLayer(layer);
        o->transform().SetLocalPosition(at);
        o->transform().SetLocalEulerAngles({0, yaw, 0});
        o->AddComponent<BoxCollider>()->size = size;
    };
    add(0, {0, -0.5f, 0}, {40, 1, 40}, 0);
    // The obstacles share one random sequence, so one more or one fewer draw inside the loop
    // changes every obstacle after it, and with them the figures.
    Random::Seed(11);
    for (int i = 0; i < 50; ++i) {
        glm::vec3 at{Random::Range(-17.0f, 17.0f), 1, Random::Range(-17.0f, 17.0f)};
        // Keep the two corners the path joins free.
        if (glm::length(glm::vec2(at.x, at.z) - glm::vec2(-18, -18)) < 4.0f) at.x += 6.0f;
        // Moves the obstacle 6 inwards along x, mirroring the step for the other corner. There,
        // one at (-17, -17) is 1.4 away from (-18, -18); moved to x = -11 it is about 7.1 away.
        if (glm::length(glm::vec2(at.x, at.z) - glm::vec2(18, 18)) < 4.0f) at.x -= 6.0f;
        // Every third obstacle from i = 0 is a long thin wall: 17 walls and 33 crates.
        const bool wall = i % 3 == 0;
        add(8, at, wall ? glm::vec3{Random::Range(3.0f, 7.0f), 2, 0.6f} : glm::vec3{1.2f, 1, 1.2f},
            Random::Range(0.0f, 180.0f));
    }
    return world.Attach(std::move(root));
}

void BM_PathAcrossLargeLevel(benchmark::State& state) {
    World world;
    InstallNavigation(world);
    SceneObject* level = BuildLargeLevel(world);
    NavMesh& mesh = level->GetComponent<NavMeshSurface>()->mesh();
    std::vector<glm::vec3> corners;
    corners.reserve(64);
    NavPathStatus status{};
    for (auto _ : state) {
        status = mesh.FindPath({-18, 0, -18}, {18, 0, 18}, corners);
        benchmark::DoNotOptimize(status);
    }
    state.counters["corners"] = static_cast<double>(corners.size());
    state.counters["length"] = PathLength(corners);
    // A search that gives up can be quicker than one that arrives, so a time without a complete
    // path is reported as an error and not as a result.
    if (status != NavPathStatus::Complete) state.SkipWithError("no complete path across the level");
}
BENCHMARK(BM_PathAcrossLargeLevel)->Unit(benchmark::kMicrosecond);

void BM_BuildWalkableArea(benchmark::State& state) {
    World world;
    InstallNavigation(world);
    SceneObject* level = BuildLevel(world);
    auto* surface = level->GetComponent<NavMeshSurface>();
    // The level does not change between iterations, so each build has the same input.
    for (auto _ : state) surface->Build();
}
BENCHMARK(BM_BuildWalkableArea)->Unit(benchmark::kMillisecond);

void BM_RaycastHundredColliders(benchmark::State& state) {
    World world;
    InstallPhysics(world);
    Random::Seed(3);
    for (int i = 0; i < 100; ++i) {
        SceneObject* o = world.CreateObject("Thing");
        o->transform().SetLocalPosition(
            {Random::Range(-10.0f, 10.0f), Random::Range(0.0f, 2.0f), Random::Range(-10.0f, 10.0f)});
        o->transform().SetLocalEulerAngles({0, Random::Range(0.0f, 90.0f), 0});
        // Every third object is a sphere, which makes 34 spheres and 66 boxes.
        if (i % 3 == 0) {
            o->AddComponent<SphereCollider>()->radius = 0.6f;
        } else {
            o->AddComponent<BoxCollider>()->size = {1, 2, 1};
        }
    }
    size_t i = 0;
    for (auto _ : state) {
        // From a camera above and behind the level, down towards the floor.
        const float x = static_cast<float>(i % 21) - 10.0f;
        RaycastHit hit;
        // The direction has length 1, as 0.36 + 0.64 = 1. From height 15 the ray comes down to y =
        // 0 after 25 units, at z = -20 + 20 = 0, the middle of the area. The start moves through
        // 21 x positions, -10 to 10, so the rays do not all take the same way.
        benchmark::DoNotOptimize(Physics::Raycast(world, Ray{{x, 15, -20}, {0, -0.6f, 0.8f}}, hit));
        ++i;
    }
}
BENCHMARK(BM_RaycastHundredColliders)->Unit(benchmark::kMicrosecond);

}  // namespace
