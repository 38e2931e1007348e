/*
 * Answers each question from the first entry of the engine's touch list, after checking that the
 * list is not empty.
 */
#include "game/player/MobileDeviceInputListener.h"

#include "engine/input/Input.h"

namespace yandrel {

bool MobileDeviceInputListener::HasJustReceivedInput() {
    return engine::Input::TouchCount() > 0 &&
           engine::Input::GetTouch(PRIMARY_TOUCH).phase == engine::TouchPhase::Began;
}

bool MobileDeviceInputListener::HasJustReceivedInputTwice() {
    if (engine::Input::TouchCount() == 0) return false;
    const engine::Touch& touch = engine::Input::GetTouch(PRIMARY_TOUCH);
    // Without the phase test, a second tap that is held down could go on answering yes in later
    // frames.
    return touch.tapCount == 2 && touch.phase == engine::TouchPhase::Began;
}

glm::vec3 MobileDeviceInputListener::GetInputPosition() {
    if (engine::Input::TouchCount() == 0) return glm::vec3(0.0f);
    const glm::vec2 p = engine::Input::GetTouch(PRIMARY_TOUCH).position;
    return {p.x, p.y, 0.0f};
}

}  // namespace yandrel
