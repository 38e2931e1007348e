// Frame clock of the world: frame number, game time and frame time (scaled by the time
// scale; 0 stops them) and unscaled time. Advanced once per frame by World::Step.
#pragma once

#include <cstdint>

namespace engine {

class Time {
public:
    static int64_t FrameCount() { return frameCount_; }
    static double GameTime() { return gameTime_; }
    static float DeltaTime() { return deltaTime_; }
    static double UnscaledTime() { return unscaledTime_; }
    static float UnscaledDeltaTime() { return unscaledDeltaTime_; }
    static float TimeScale() { return timeScale_; }
    static void SetTimeScale(float scale) { timeScale_ = scale < 0.0f ? 0.0f : scale; }

    // Starts a fresh clock (a new world).
    static void Reset();
    // Begins a frame that lasts `unscaledDelta` seconds of real (or fixed) time.
    static void BeginFrame(double unscaledDelta);

private:
    static inline int64_t frameCount_ = 0;
    static inline double gameTime_ = 0.0;
    static inline float deltaTime_ = 0.0f;
    static inline double unscaledTime_ = 0.0;
    static inline float unscaledDeltaTime_ = 0.0f;
    static inline float timeScale_ = 1.0f;
};

}  // namespace engine
