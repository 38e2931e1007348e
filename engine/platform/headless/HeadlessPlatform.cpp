/*
 * Paces a run without a window: each frame has the fixed length and, in real-time mode, first
 * waits for its deadline.
 */
#include "engine/platform/headless/HeadlessPlatform.h"

#include <chrono>
#include <thread>

namespace engine {

double HeadlessPlatform::FrameDelta() {
    if (realTime_) {
        using Clock = std::chrono::steady_clock;
        const double now = std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
        // The first call, or a lag of over a second, restarts the schedule at now. Smaller lags
        // are made up by frames that do not sleep.
        if (nextDeadline_ < 0.0 || now - nextDeadline_ > 1.0) nextDeadline_ = now;
        if (nextDeadline_ > now) std::this_thread::sleep_for(std::chrono::duration<double>(nextDeadline_ - now));
        nextDeadline_ += frameTime_;
    }
    return frameTime_;
}

}  // namespace engine
