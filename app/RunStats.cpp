#include "app/RunStats.h"

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace yandrel::app {
namespace {

using Clock = std::chrono::steady_clock;
const Clock::time_point kLaunch = Clock::now();

std::string Format(const char* format, double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

}  // namespace

double RunStats::SinceLaunchMs() {
    return std::chrono::duration<double, std::milli>(Clock::now() - kLaunch).count();
}

long long RunStats::PeakResidentBytes() {
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) != 0) return 0;
    return static_cast<long long>(usage.ru_maxrss) * 1024;  // Linux reports kilobytes
}

RunStats::RunStats() {
    frameMs_.reserve(36000);
}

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
        const size_t p95 = std::min(sorted.size() - 1, (sorted.size() * 95 + 99) / 100 - 1);
        line += Format(": mean %.3f ms", sum / static_cast<double>(sorted.size()));
        line += Format(", p95 %.3f ms", sorted[p95]);
        line += Format(", worst %.3f ms", sorted.back());
    }
    const long long peak = PeakResidentBytes();
    line += peak > 0 ? Format("; peak memory %.1f MB", static_cast<double>(peak) / (1024.0 * 1024.0))
                     : std::string("; peak memory unknown");
    if (passFrames_ > 0) {
        const double frames = static_cast<double>(passFrames_);
        line += Format("; full-screen passes a frame: mean %.1f", static_cast<double>(fullScreenPasses_) / frames);
        line += ", most " + std::to_string(mostFullScreenPasses_);
        line += Format("; at a pixel grid: mean %.1f", static_cast<double>(gridPasses_) / frames);
        line += ", most " + std::to_string(mostGridPasses_);
    }
    return line;
}

}  // namespace yandrel::app
