// The desktop input source: the left mouse button. Double clicks are timed by the presses' own
// time stamps, which run on while the game clock stands still behind a window and do not
// depend on the frame rate.
#pragma once

#include <cstdint>

#include "engine/input/Input.h"
#include "game/player/IInputListener.h"

namespace yandrel {

class MouseInputListener : public IInputListener {
public:
    static constexpr int LEFT_CLICK = 0;
    // The double-click window is the engine's tap interval: one limit for taps and clicks.
    static constexpr float MAX_TIME_BETWEEN_CLICKS = engine::Input::TAP_INTERVAL;

    bool HasJustReceivedInput() override;
    // The click of this frame follows the last click that somebody asked about within
    // MAX_TIME_BETWEEN_CLICKS, and no click since went to the interface.
    bool HasJustReceivedInputTwice() override;
    glm::vec3 GetInputPosition() override;

private:
    // Seconds on the clock of the input events (unscaled).
    double _lastTimeClick = 0.0;
    // Several callers ask in one frame; the click is timed once and they share the answer.
    int64_t _lastCheckFrame = 0;
    bool _lastDoubleClickResult = false;
};

}  // namespace yandrel
