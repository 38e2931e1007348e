// An input source of the in-game scene: the three questions every gameplay component asks
// once per frame about the one pointer (left mouse button or first finger), and whose taps
// the keyboard's walk keys make too (KeyboardInputListener).
#pragma once

#include <glm/vec3.hpp>

namespace yandrel {

class IInputListener {
public:
    virtual ~IInputListener() = default;
    // A tap or click started in the current frame.
    virtual bool HasJustReceivedInput() = 0;
    // The tap or click that started in the current frame completes a double tap or click.
    virtual bool HasJustReceivedInputTwice() = 0;
    // The pointer's screen point in window pixels (origin bottom-left); z is always 0.
    virtual glm::vec3 GetInputPosition() = 0;
    // The double tap of this frame goes on with a run already under way (a run key held
    // while its walk goes on) rather than starting one: the run is counted once.
    virtual bool ContinuesRun() { return false; }
};

}  // namespace yandrel
