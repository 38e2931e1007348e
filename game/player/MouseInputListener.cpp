#include "game/player/MouseInputListener.h"

#include "engine/input/Input.h"
#include "engine/object/Time.h"

namespace yandrel {

bool MouseInputListener::HasJustReceivedInput() { return engine::Input::GetMouseButtonDown(LEFT_CLICK); }

bool MouseInputListener::HasJustReceivedInputTwice() {
    const int64_t frame = engine::Time::FrameCount();
    if (_lastCheckFrame == frame) return _lastDoubleClickResult;
    if (!engine::Input::GetMouseButtonDown(LEFT_CLICK)) return false;
    const double now = engine::Input::GetMouseButtonDownTime(LEFT_CLICK);
    const double gap = now - _lastTimeClick;
    // This click, the last one timed, or one nobody asked about in between went to the
    // interface: a click on a window and a click on the ground are two single clicks.
    const bool interfaceBetween = engine::Input::GetLastInterfacePressTime(LEFT_CLICK) >= _lastTimeClick;
    _lastDoubleClickResult = !interfaceBetween && gap <= MAX_TIME_BETWEEN_CLICKS;
    _lastTimeClick = now;
    _lastCheckFrame = frame;
    return _lastDoubleClickResult;
}

glm::vec3 MouseInputListener::GetInputPosition() {
    const glm::vec2 p = engine::Input::MousePosition();
    return {p.x, p.y, 0.0f};
}

}  // namespace yandrel
