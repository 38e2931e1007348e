// Tweens: a value animated from a start to an end over a duration, written every step
// through a setter, with an optional completion action. Advanced by game time in the
// Animation phase (so a time scale of 0 holds them), eased out-quad unless told otherwise.
// - Kill() stops a tween without completing it: the completion action does not run.
// - A tween whose target object (a handle) is destroyed is dropped silently.
// - With reduced motion (the player's setting) a scale runs with duration 0 and any other tween
//   (a fade, a blend) lasts at most REDUCED_MOTION_SECONDS; each still completes at a later
//   step and runs its completion action, so what waits for it happens in the same order.
// - Tweens that complete in the same step run their completion actions in the order the
//   tweens were started; a tween started during a step begins moving at the next step.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/object/Handle.h"

namespace engine {

class Object;
class SceneObject;

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, OutCubic, OutBack };

float Evaluate(Ease ease, float t);

// A weak reference to a running tween; empty once it completed or was killed.
class Tween {
public:
    Tween() = default;

    bool IsActive() const;
    // Stops the tween; with `complete` it first jumps to the end and runs the completion.
    void Kill(bool complete = false);
    Tween& OnComplete(std::function<void()> action);
    Tween& SetEase(Ease ease);
    // Moves on unscaled time instead of game time.
    Tween& SetUnscaled(bool unscaled = true);
    float elapsed() const;
    float duration() const;

    bool operator==(const Tween&) const = default;

private:
    friend class Tweens;
    Tween(uint32_t index, uint32_t generation) : index_(index), generation_(generation) {}
    uint32_t index_ = 0;
    uint32_t generation_ = 0;
};

class Tweens {
public:
    // Animates a float from `from` to `to`. `target` (any scene object or component) ties the
    // tween's life to it; pass an empty handle for a tween that belongs to nothing.
    static Tween To(Handle<Object> target, float from, float to, float duration,
                    std::function<void(float)> setter);
    // An object's local scale from its current x to a uniform `scale`.
    static Tween ScaleUniform(SceneObject& object, float scale, float duration);

    static constexpr float REDUCED_MOTION_SECONDS = 0.15f;
    static void SetReducedMotion(bool on);
    static bool ReducedMotion();

    // Kills every tween (without completing them, unless asked).
    static void KillAll(bool complete = false);
    // Advances every tween by `dt` seconds of game time and `unscaledDt` of real time.
    static void Update(float dt, float unscaledDt);
    static int ActiveCount();
};

}  // namespace engine
