// The keyboard's (and a game controller's) half of the in-game input: it makes taps, so that
// every rule a tap meets (the tutorial's filter, the player's abilities, the interface in the
// way, the walk to an interactable) meets the keys too. A held walk key taps a point a step
// ahead of the player in that direction, seen from the camera, again every STEP_INTERVAL of
// game time; with the run key held the taps are double taps, and the first of a run says so
// (ContinuesRun false), so a run raises its sprint event once however long it lasts. Others
// (the keyboard focus on an interactable) ask for a tap at a screen point in this frame.
// No taps while the game clock stands (a window is open): the keys move the focus then.
#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "game/player/IInputListener.h"

namespace engine {
class World;
}

namespace yandrel {

class KeyboardInputListener : public IInputListener {
public:
    // Seconds of game time between two taps of a held walk key: past the path finding's
    // cooldown, so each one moves the destination.
    static constexpr float STEP_INTERVAL = 0.25f;
    // How far ahead a walk tap lands, walking and running; more than the player covers
    // between two taps, so the walk never halts between them.
    static constexpr float WALK_STEP = 1.2f;
    static constexpr float RUN_STEP = 2.2f;

    explicit KeyboardInputListener(const engine::World* world) : _world(world) {}

    bool HasJustReceivedInput() override;
    bool HasJustReceivedInputTwice() override;
    glm::vec3 GetInputPosition() override;
    bool ContinuesRun() override;

    // A tap at a window pixel in the current frame (a single tap).
    void TapAt(glm::vec2 screen);
    // The shared keyboard source of the in-game input, null outside the in-game scene.
    static KeyboardInputListener* Current();

private:
    friend class IngameInputManager;
    // Works out this frame's tap once, whoever asks first.
    void Update();
    // The walk direction on the ground from the held keys, zero for none.
    glm::vec3 HeldDirection() const;

    const engine::World* _world;
    int64_t _frame = -1;
    bool _tap = false;
    bool _twice = false;
    bool _continuesRun = false;
    glm::vec2 _position{0.0f};
    // A tap asked for with TapAt, for the frame `_requestFrame`.
    int64_t _requestFrame = -1;
    glm::vec2 _request{0.0f};
    // The held walk: its direction, the game time since its last tap, and whether it runs.
    glm::vec3 _walkDirection{0.0f};
    float _sinceStep = 0.0f;
    bool _running = false;
};

}  // namespace yandrel
