// The real game on the test level Lvl_999A (booted as `yandrel --level Lvl_999A` is): one
// idle level frame headless and one drawn in an offscreen window, with the heap allocations
// per frame after the first frames and those of our own code over 600 idle frames (there
// should be none), and path queries across
// the level's walkable area.
#include <benchmark/benchmark.h>
#include <glm/geometric.hpp>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "AllocationCounter.h"
#include "app/GameApp.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/object/World.h"
#include "engine/platform/Platform.h"
#include "engine/render/RenderFrame.h"
#include "engine/app/Application.h"

#ifdef YANDREL_HAS_DESKTOP
#include "engine/platform/desktop/DesktopPlatform.h"
#endif

namespace {

namespace fs = std::filesystem;
using yandrel::app::CommandLine;
using yandrel::app::GameApp;

CommandLine TestLevelOptions(const fs::path& dataDir) {
    CommandLine options;
    options.dataDir = dataDir.string();
    options.contentDir = YANDREL_STORY_FIXTURE_DIR;
    options.seed = 1;
    options.level = "Lvl_999A";
    options.logLevel = engine::LogLevel::Error;
    return options;
}

struct DataDir {
    fs::path path = fs::temp_directory_path() / ("yandrel-bench-level-" + std::to_string(::getpid()));
    DataDir() { fs::remove_all(path); }
    ~DataDir() { fs::remove_all(path); }
};

void RunLevelFrames(benchmark::State& state, GameApp& app) {
    // Into the level, then past its first frames (fades, first text lay-outs, GPU uploads).
    for (int i = 0; i < 60; ++i) {
        if (!app.Frame()) {
            state.SkipWithError("the game ended early");
            return;
        }
    }
    // The run's recording gets the content hash from a thread after the first screens: the
    // start's work, not an idle frame's.
    for (int i = 0; i < 5000 && app.RecordingAwaitsContentHash(); ++i) {
        app.Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // 600 idle frames with every allocation's caller looked up: ours should make none.
    const long long ownBefore = OwnAllocationCount();
    TraceOwnAllocations(true);
    for (int i = 0; i < 600; ++i) app.Frame();
    TraceOwnAllocations(false);
    state.counters["own_allocs_600_frames"] = static_cast<double>(OwnAllocationCount() - ownBefore);

    const long long before = AllocationCount();
    long long frames = 0;
    for (auto _ : state) {
        app.Frame();
        ++frames;
    }
    // Everything, the driver's included.
    state.counters["allocs_per_frame"] =
        static_cast<double>(AllocationCount() - before) / static_cast<double>(frames ? frames : 1);
    if (const engine::RenderDevice* renderer = engine::Application::platform()->Renderer()) {
        const engine::RenderStats drawn = renderer->LastFrameStats();
        state.counters["full_screen_passes"] = drawn.fullScreenPasses;
        state.counters["grid_passes"] = drawn.gridPasses;
    }
}

void BM_LevelFrameHeadless(benchmark::State& state) {
    DataDir data;
    CommandLine options = TestLevelOptions(data.path);
    options.headless = true;
    GameApp app(options);
    if (!app.Boot(yandrel::app::MakeHeadlessPlatform(options))) {
        state.SkipWithError("the game did not boot");
        return;
    }
    RunLevelFrames(state, app);
    app.Shutdown();
}
BENCHMARK(BM_LevelFrameHeadless)->Unit(benchmark::kMicrosecond);

#ifdef YANDREL_HAS_DESKTOP
void BM_LevelFrameOffscreenWindow(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    DataDir data;
    CommandLine options = TestLevelOptions(data.path);
    engine::WindowOptions window;
    window.size = {1280, 720};
    window.fixedFrameTime = true;
    std::string error;
    auto platform = engine::CreateDesktopPlatform(window, error);
    if (!platform) {
        state.SkipWithError(("no window: " + error).c_str());
        return;
    }
    GameApp app(options);
    if (!app.Boot(std::move(platform))) {
        state.SkipWithError("the game did not boot");
        return;
    }
    RunLevelFrames(state, app);
    app.Shutdown();
}
BENCHMARK(BM_LevelFrameOffscreenWindow)->Unit(benchmark::kMillisecond)->MinTime(2.0);
#endif

// From one corner of the test level's floor to the other, around the wall and the pond.
void BM_PathAcrossTestLevel(benchmark::State& state) {
    DataDir data;
    CommandLine options = TestLevelOptions(data.path);
    options.headless = true;
    GameApp app(options);
    if (!app.Boot(yandrel::app::MakeHeadlessPlatform(options))) {
        state.SkipWithError("the game did not boot");
        return;
    }
    for (int i = 0; i < 3; ++i) app.Frame();
    auto* surface = app.world().FindFirst<engine::NavMeshSurface>();
    if (!surface) {
        state.SkipWithError("the level has no walkable area");
        return;
    }
    std::vector<glm::vec3> corners;
    corners.reserve(64);
    for (auto _ : state) {
        const auto status = surface->mesh().FindPath({-7, 0, -5}, {7, 0, 5}, corners);
        benchmark::DoNotOptimize(status);
    }
    state.counters["corners"] = static_cast<double>(corners.size());
    double length = 0.0;
    for (size_t i = 1; i < corners.size(); ++i) length += glm::length(corners[i] - corners[i - 1]);
    state.counters["length"] = length;
    app.Shutdown();
}
BENCHMARK(BM_PathAcrossTestLevel)->Unit(benchmark::kMicrosecond);

}  // namespace
