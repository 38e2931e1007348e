/*
 * Turns held walk keys and requested screen points into taps. Each query first calls Update, which
 * works out the answer on the frame's first query and keeps it for the later ones. A requested tap
 * takes precedence over the walk keys. A walk tap is a world point ahead of the player, projected
 * to the window, so it can then be handled like a pointer's.
 */
#include "game/player/KeyboardInputListener.h"

#include <glm/geometric.hpp>

#include "engine/object/SceneObject.h"
#include "engine/object/Time.h"
#include "engine/object/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiQueries.h"
#include "game/core/KeyBindings.h"
#include "game/core/Main.h"
#include "game/player/IngameInputManager.h"
#include "game/player/PlayerBehaviour.h"
#include "game/player/PlayerExtensions.h"

namespace yandrel {

KeyboardInputListener* KeyboardInputListener::Current() {
    IngameInputManager* manager = Main::InputManager();
    return manager ? manager->Keys() : nullptr;
}

void KeyboardInputListener::TapAt(glm::vec2 screen) {
    _requestFrame = engine::Time::FrameCount();
    _request = screen;
    _frame = -1;  // asked again this frame: the request joins the answer
}

// Opposite keys cancel out. With forward (0, 0, 1), up and right add to (1, 0, 1), normalized to
// about (0.71, 0, 0.71), so a diagonal step is no longer than a straight one.
glm::vec3 KeyboardInputListener::HeldDirection() const {
    const KeyBindings& keys = KeyBindings::Current();
    glm::vec2 d{0.0f};
    if (keys.Held(KeyAction::WalkUp)) d.y += 1.0f;
    if (keys.Held(KeyAction::WalkDown)) d.y -= 1.0f;
    if (keys.Held(KeyAction::WalkRight)) d.x += 1.0f;
    if (keys.Held(KeyAction::WalkLeft)) d.x -= 1.0f;
    if (d == glm::vec2(0.0f)) return glm::vec3(0.0f);
    const engine::Camera* camera = engine::Camera::main();
    // Up is away from the camera along the ground, right is the camera's right.
    glm::vec3 forward = camera ? camera->transform().forward() : glm::vec3(0.0f, 0.0f, 1.0f);
    forward.y = 0.0f;
    // A camera looking straight down leaves nothing along the ground, and normalizing a zero
    // vector would give no usable direction.
    if (glm::dot(forward, forward) < 1e-6f) forward = {0.0f, 0.0f, 1.0f};
    forward = glm::normalize(forward);
    const glm::vec3 right(forward.z, 0.0f, -forward.x);
    return glm::normalize(forward * d.y + right * d.x);
}

void KeyboardInputListener::Update() {
    const int64_t frame = engine::Time::FrameCount();
    if (_frame == frame) return;
    _frame = frame;
    _tap = _twice = _continuesRun = false;
    if (_requestFrame == frame) {
        _tap = true;
        _position = _request;
        // Forgetting the direction makes a key still held count as changed next frame, so the walk
        // resumes without waiting for the interval.
        _walkDirection = glm::vec3(0.0f);
        return;
    }
    // Behind a window the clock stands and the keys belong to the window.
    const PlayerBehaviour* player = _world ? _world->FindFirst<PlayerBehaviour>() : nullptr;
    const glm::vec3 direction = player && player->IsActiveAndEnabled() && engine::Time::TimeScale() > 0.0f
                                    ? HeldDirection()
                                    : glm::vec3(0.0f);
    if (direction == glm::vec3(0.0f)) {
        _walkDirection = direction;
        _running = false;
        return;
    }
    const bool run = KeyBindings::Current().Held(KeyAction::Run);
    const bool changed = glm::distance(direction, _walkDirection) > 1e-4f || run != _running;
    _sinceStep += engine::Time::DeltaTime();
    // At 0.1 s a frame a steady key taps on every third frame (0.3 s); a new direction or a run
    // change taps at once.
    if (!changed && _sinceStep < STEP_INTERVAL) return;
    const glm::vec3 ahead = player->transform().position() + direction * (run ? RUN_STEP : WALK_STEP);
    const std::optional<glm::vec2> screen = engine::WorldToWindowPoint(ahead);
    // Leaves the held state untouched, so the step is tried again next frame.
    if (!screen) return;
    // Must read _running before the next line overwrites it, or a run's first tap would already
    // count as a continuation.
    _continuesRun = run && _running;
    _running = run;
    _walkDirection = direction;
    _sinceStep = 0.0f;
    _tap = true;
    _twice = run;
    _position = *screen;
}

bool KeyboardInputListener::HasJustReceivedInput() {
    Update();
    return _tap;
}

bool KeyboardInputListener::HasJustReceivedInputTwice() {
    Update();
    return _twice;
}

glm::vec3 KeyboardInputListener::GetInputPosition() {
    Update();
    return {_position.x, _position.y, 0.0f};
}

bool KeyboardInputListener::ContinuesRun() {
    Update();
    return _continuesRun;
}

}  // namespace yandrel
