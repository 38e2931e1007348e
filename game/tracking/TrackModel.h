// What the tracking manager remembers between events: the screen that started last and the
// running timers.
#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <string>

namespace yandrel {

// When a timer started: the local date and time (reported as text) and the monotonic clock
// (for the duration, which a change of the wall clock must not bend).
struct TrackTime {
    std::chrono::system_clock::time_point local;
    std::chrono::steady_clock::time_point monotonic;

    static TrackTime Now() { return {std::chrono::system_clock::now(), std::chrono::steady_clock::now()}; }
};

class TrackModel {
public:
    // The in-game screen that started last; absent until the first one in this run.
    std::optional<std::string> CurrentIngameScreen;
    // Timer id to the time it started.
    std::map<std::string, TrackTime> BeginTimers;
};

}  // namespace yandrel
