// The ids of the two gameplay timers.
#pragma once

namespace yandrel {

struct TrackTimerId {
    static constexpr const char* STORY_START = "story_started_timer";
    static constexpr const char* SCREEN_PLAYED = "screen_played_timer";
};

}  // namespace yandrel
