// The desktop input source: the left mouse button, with double clicks timed on the game
// clock (so a click before a pause and one after it do not pair up while time stands still).
#pragma once

#include <cstdint>

#include "game/player/IInputListener.h"

namespace yandrel {

class MouseInputListener : public IInputListener {
public:
    const int LEFT_CLICK = 0;
    const float MAX_TIME_BETWEEN_CLICKS = 0.3f;

    bool HasJustReceivedInput() override;
    bool HasJustReceivedInputTwice() override;
    glm::vec3 GetInputPosition() override;

private:
    float _lastTimeClick = 0.0f;
    // Several callers ask in one frame; the click is timed once and they share the answer.
    int64_t _lastCheckFrame = 0;
    bool _lastDoubleClickResult = false;
};

}  // namespace yandrel
