#include "app/RunStats.h"

#include <gtest/gtest.h>

namespace yandrel::app {
namespace {

// Frames before the first screen (the boot scene's) are start-up, not frame time; p95 is the
// frame that 95 % of the frames do not exceed.
TEST(RunStats, FrameFiguresCountOnlyTheFramesAfterTheFirstScreen) {
    RunStats stats;
    stats.FrameShown(500.0, false);
    EXPECT_FALSE(stats.firstScreenShown());
    EXPECT_NE(stats.Report().find("first screen never shown; 0 frames after it;"), std::string::npos)
        << stats.Report();
    stats.FrameShown(400.0, true);
    ASSERT_TRUE(stats.firstScreenShown());
    for (int ms = 100; ms >= 1; --ms) stats.FrameShown(ms, true);
    const std::string report = stats.Report();
    EXPECT_NE(
        report.find("; 100 frames after it: mean 50.500 ms, p95 95.000 ms, worst 100.000 ms; peak memory "),
        std::string::npos)
        << report;
    EXPECT_GT(RunStats::PeakResidentBytes(), 0);
    EXPECT_NE(report.find("; peak memory "), std::string::npos);
    EXPECT_EQ(report.substr(report.rfind("; ") + 2), RunStats::Origin().note);
}

// A launcher's time counts only when it can be the moment before exec; anything else falls
// back to static initialisation, and the report says why.
TEST(RunStats, LaunchTimeCountsOnlyWhenItCanBeTheMomentBeforeExec) {
    const long long init = 5'000'000'000'000LL;
    struct Case {
        const char* value;
        long long origin;
        const char* note;
    };
    const Case cases[] = {
        {nullptr, init, "timed from static initialisation (no YANDREL_LAUNCH_TIME), the loader's work left out"},
        {"", init, "timed from static initialisation (no YANDREL_LAUNCH_TIME), the loader's work left out"},
        {"4999996000000", init - 4'000'000, "timed from exec (YANDREL_LAUNCH_TIME)"},
        {"5000000000000", init, "timed from exec (YANDREL_LAUNCH_TIME)"},
        {"4999.5", init, "timed from static initialisation (YANDREL_LAUNCH_TIME is not nanoseconds of CLOCK_MONOTONIC)"},
        {"-3", init, "timed from static initialisation (YANDREL_LAUNCH_TIME is not nanoseconds of CLOCK_MONOTONIC)"},
        {"99999999999999999999", init,
         "timed from static initialisation (YANDREL_LAUNCH_TIME is not nanoseconds of CLOCK_MONOTONIC)"},
        {"5000000000001", init, "timed from static initialisation (YANDREL_LAUNCH_TIME is later than the process's start)"},
        {"4939999999999", init,
         "timed from static initialisation (YANDREL_LAUNCH_TIME is more than a minute before the process's start)"},
    };
    for (const Case& c : cases) {
        const LaunchOrigin origin = LaunchOrigin::Choose(c.value, init);
        const std::string label = c.value ? c.value : "(unset)";
        EXPECT_EQ(origin.monotonicNs, c.origin) << label;
        EXPECT_EQ(origin.fromLauncher, c.origin != init || std::string(c.note).starts_with("timed from exec")) << label;
        EXPECT_EQ(origin.note, c.note) << label;
    }
}

// The renderer's passes are counted over the same frames as the frame time; a run without a
// renderer (headless) says nothing about them.
TEST(RunStats, PassesAreReportedOverTheFramesAfterTheFirstScreen) {
    RunStats stats;
    stats.PassesDrawn(9, 9);
    stats.FrameShown(1.0, true);
    EXPECT_EQ(stats.Report().find("passes"), std::string::npos) << stats.Report();
    stats.PassesDrawn(1, 1);
    stats.PassesDrawn(2, 0);
    const std::string report = stats.Report();
    EXPECT_NE(report.find("; full-screen passes a frame: mean 1.5, most 2; at a pixel grid: mean 0.5, most 1"),
              std::string::npos)
        << report;
}

}  // namespace
}  // namespace yandrel::app
