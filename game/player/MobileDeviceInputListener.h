// The phone input source: the first finger. Tap counting is the platform's: a touch reports
// how many quick taps in a row it ends, so this source keeps no state of its own.
#pragma once

#include "game/player/IInputListener.h"

namespace yandrel {

class MobileDeviceInputListener : public IInputListener {
public:
    static constexpr int PRIMARY_TOUCH = 0;

    bool HasJustReceivedInput() override;
    // Exactly two quick taps; a third one in a row is not a double tap.
    bool HasJustReceivedInputTwice() override;
    // Zero when no finger touches the screen.
    glm::vec3 GetInputPosition() override;
};

}  // namespace yandrel
