/*
 * Gathers a run's timing and drawing figures and turns them into the one line that Report returns.
 * The origin is picked once during static initialisation, from the environment or the clock, and
 * SinceLaunchMs measures against it. FrameShown first waits for the first screen and notes its
 * time; from then on it stores frame times, and PassesDrawn starts to count as well. Report only
 * reads these figures, so it can be called at any point of a run.
 */
#include "app/RunStats.h"

#include <sys/resource.h>

#include <time.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace yandrel::app {
namespace {

// The loader, the C++ runtime and a loaded machine take far less between exec and static
// initialisation; a value further back was left in the environment by an earlier launch.
constexpr long long kMostBeforeStaticInitNs = 60LL * 1000 * 1000 * 1000;

// Static initialisers in other source files must not read this through Origin or SinceLaunchMs,
// because the order between files is not fixed.
const LaunchOrigin kOrigin = LaunchOrigin::Choose(std::getenv("YANDREL_LAUNCH_TIME"), RunStats::MonotonicNs());

// The format must take exactly one double; output past 63 characters is cut off.
std::string Format(const char* format, double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

}  // namespace

// A value that fails a check falls back to staticInitNs, and the note carries the reason into the
// report.
LaunchOrigin LaunchOrigin::Choose(const char* value, long long staticInitNs) {
    LaunchOrigin fallback{.monotonicNs = staticInitNs, .fromLauncher = false, .note = {}};
    if (value == nullptr || *value == '\0') {
        fallback.note = "timed from static initialisation (no YANDREL_LAUNCH_TIME), the loader's work left out";
        return fallback;
    }
    char* end = nullptr;
    errno = 0;
    const long long launch = std::strtoll(value, &end, 10);
    std::string why;
    // Text without digits leaves end at value, trailing text such as in "12ms" leaves *end set,
    // and a number too large for long long sets errno.
    if (errno != 0 || end == value || *end != '\0' || launch <= 0) {
        why = "is not nanoseconds of CLOCK_MONOTONIC";
    } else if (launch > staticInitNs) {
        why = "is later than the process's start";
    } else if (staticInitNs - launch > kMostBeforeStaticInitNs) {
        why = "is more than a minute before the process's start";
    }
    if (!why.empty()) {
        fallback.note = "timed from static initialisation (YANDREL_LAUNCH_TIME " + why + ")";
        return fallback;
    }
    return {.monotonicNs = launch, .fromLauncher = true, .note = "timed from exec (YANDREL_LAUNCH_TIME)"};
}

long long RunStats::MonotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

const LaunchOrigin& RunStats::Origin() {
    return kOrigin;
}

double RunStats::SinceLaunchMs() {
    return static_cast<double>(MonotonicNs() - kOrigin.monotonicNs) / 1e6;
}

long long RunStats::PeakResidentBytes() {
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) != 0) return 0;
    return static_cast<long long>(usage.ru_maxrss) * 1024;  // Linux reports kilobytes
}

RunStats::RunStats() {
    frameMs_.reserve(36000);
}

// The frame that brings up the first screen is not stored itself; the frame times begin with the
// call after it.
void RunStats::FrameShown(double frameMs, bool firstScreen) {
    if (firstScreenShown()) {
        frameMs_.push_back(static_cast<float>(frameMs));
    } else if (firstScreen) {
        firstScreenMs_ = SinceLaunchMs();
    }
}

void RunStats::PassesDrawn(int fullScreenPasses, int gridPasses) {
    if (!firstScreenShown()) return;
    ++passFrames_;
    fullScreenPasses_ += fullScreenPasses;
    gridPasses_ += gridPasses;
    mostFullScreenPasses_ = std::max(mostFullScreenPasses_, fullScreenPasses);
    mostGridPasses_ = std::max(mostGridPasses_, gridPasses);
}

std::string RunStats::Report() const {
    std::string line = "stats: first screen ";
    line += firstScreenShown() ? Format("after %.1f ms", firstScreenMs_) : std::string("never shown");
    std::vector<float> sorted = frameMs_;
    std::sort(sorted.begin(), sorted.end());
    line += "; " + std::to_string(sorted.size()) + " frames after it";
    if (!sorted.empty()) {
        double sum = 0.0;
        for (float ms : sorted) sum += ms;
        // The nearest rank, rounded up and made an index: 600 frames give (57000 + 99) / 100 - 1 =
        // 569, and a single frame gives 0.
        const size_t p95 = std::min(sorted.size() - 1, (sorted.size() * 95 + 99) / 100 - 1);
        line += Format(": mean %.3f ms", sum / static_cast<double>(sorted.size()));
        line += Format(", p95 %.3f ms", sorted[p95]);
        line += Format(", worst %.3f ms", sorted.back());
    }
    const long long peak = PeakResidentBytes();
    line += peak > 0 ? Format("; peak memory %.1f MB", static_cast<double>(peak) / (1024.0 * 1024.0))
                     : std::string("; peak memory unknown");
    // Without a PassesDrawn call that counted, there is no mean to divide out and this part is
    // left out.
    if (passFrames_ > 0) {
        const double frames = static_cast<double>(passFrames_);
        line += Format("; full-screen passes a frame: mean %.1f", static_cast<double>(fullScreenPasses_) / frames);
        line += ", most " + std::to_string(mostFullScreenPasses_);
        line += Format("; at a pixel grid: mean %.1f", static_cast<double>(gridPasses_) / frames);
        line += ", most " + std::to_string(mostGridPasses_);
    }
    return line + "; " + kOrigin.note;
}

}  // namespace yandrel::app
