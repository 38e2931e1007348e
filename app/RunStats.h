// The figures `--stats` prints when the run ends: time from launch to the first frame of the
// first screen, frame time mean / p95 / worst over the frames after it, and peak memory, so
// a player can measure the game on their own machine (make bench reads the same line).
#pragma once

#include <string>
#include <vector>

namespace yandrel::app {

// Where the times count from. The kernel keeps a process's start time in 10 ms ticks, too
// coarse for a start of a few milliseconds, so whoever starts the game may pass the moment
// just before it called exec: YANDREL_LAUNCH_TIME, CLOCK_MONOTONIC in nanoseconds (a clock
// every process on the machine shares). Without it (or with a value that cannot be that
// moment) the times count from the executable's static initialisation, which leaves out
// the dynamic loader's work, and the report says so.
struct LaunchOrigin {
    long long monotonicNs = 0;
    bool fromLauncher = false;
    std::string note;  // what the report says about the origin

    // `value` is the variable's text or null; `staticInitNs` when the statics were made.
    static LaunchOrigin Choose(const char* value, long long staticInitNs);
};

class RunStats {
public:
    // CLOCK_MONOTONIC now, in nanoseconds.
    static long long MonotonicNs();
    // The origin this process counts from (chosen once, when the statics are made).
    static const LaunchOrigin& Origin();
    // Milliseconds since the origin.
    static double SinceLaunchMs();
    // Peak resident memory of the process in bytes (0 where the system does not say).
    static long long PeakResidentBytes();

    // Reserves room for about ten minutes of frames, so recording does not allocate.
    RunStats();

    // A frame has been shown; `firstScreen` is whether it showed a scene after the boot scene.
    void FrameShown(double frameMs, bool firstScreen);
    // What the renderer drew for the frame just shown (windowed backends only).
    void PassesDrawn(int fullScreenPasses, int gridPasses);
    bool firstScreenShown() const { return firstScreenMs_ >= 0.0; }

    // "stats: first screen after 41.3 ms; 600 frames after it: mean 0.071 ms, p95 0.090 ms,
    // worst 1.234 ms; peak memory 24.1 MB", in a window "; full-screen passes a frame:
    // mean 1.0, most 2; at a pixel grid: mean 0.0, most 0" over the same frames, and last
    // where it counted from: "; timed from exec (YANDREL_LAUNCH_TIME)"
    std::string Report() const;

private:
    double firstScreenMs_ = -1.0;
    std::vector<float> frameMs_;
    long long passFrames_ = 0, fullScreenPasses_ = 0, gridPasses_ = 0;
    int mostFullScreenPasses_ = 0, mostGridPasses_ = 0;
};

}  // namespace yandrel::app
