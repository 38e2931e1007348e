// An idle frame allocates nothing: the real game on the test level, nothing tapped, over 600
// frames after the level's first ones, headless and (where a window can be had) drawn by the
// GL renderer, where only the driver's own allocations are allowed. Sanitizer builds have no
// allocation counter.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "app/GameApp.h"
#include "bench/AllocationCounter.h"

#ifdef YANDREL_HAS_DESKTOP
#include "engine/platform/desktop/DesktopPlatform.h"
#endif

namespace yandrel::app {
namespace {

namespace fs = std::filesystem;

class IdleFrames : public ::testing::Test {
protected:
    void SetUp() override {
        if (AllocationCount() < 0) GTEST_SKIP() << "no allocation counter in this build";
        fs::remove_all(dataDir);
        options.dataDir = dataDir.string();
        options.contentDir = YANDREL_STORY_FIXTURE_DIR;
        options.seed = 1;
        options.level = "Lvl_999A";
        options.logLevel = engine::LogLevel::Error;
    }
    void TearDown() override { fs::remove_all(dataDir); }

    // Allocations of our own code over 600 frames once the level has had its first second.
    long long OwnAllocationsOfIdleFrames(std::unique_ptr<engine::Platform> platform) {
        GameApp app(options);
        EXPECT_TRUE(app.Boot(std::move(platform)));
        for (int i = 0; i < 60; ++i) EXPECT_TRUE(app.Frame());
        // The run's recording gets the content hash from a thread of its own once the first
        // screens are shown; that work is the start's, not an idle frame's.
        for (int i = 0; i < 5000 && app.RecordingAwaitsContentHash(); ++i) {
            EXPECT_TRUE(app.Frame());
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_FALSE(app.RecordingAwaitsContentHash());
        const long long before = OwnAllocationCount();
        TraceOwnAllocations(true);
        for (int i = 0; i < 600; ++i) app.Frame();
        TraceOwnAllocations(false);
        return OwnAllocationCount() - before;
    }

    fs::path dataDir = fs::temp_directory_path() / ("yandrel-idle-" + std::to_string(::getpid()));
    CommandLine options;
};

TEST_F(IdleFrames, AllocateNothingHeadless) {
    options.headless = true;
    // The test level and the story's first level, with its characters and decision points.
    for (const char* level : {"Lvl_999A", "Lvl_001A"}) {
        SCOPED_TRACE(level);
        options.level = level;
        EXPECT_EQ(OwnAllocationsOfIdleFrames(MakeHeadlessPlatform(options)), 0);
    }
}

#ifdef YANDREL_HAS_DESKTOP
TEST_F(IdleFrames, AllocateNothingOfOurOwnInAWindow) {
    if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    engine::WindowOptions window;
    window.size = {640, 360};
    window.fixedFrameTime = true;
    std::string error;
    auto platform = engine::CreateDesktopPlatform(window, error);
    if (!platform) GTEST_SKIP() << "no window: " << error;
    EXPECT_EQ(OwnAllocationsOfIdleFrames(std::move(platform)), 0);
}
#endif

}  // namespace
}  // namespace yandrel::app
