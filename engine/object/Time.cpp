/*
 * Advances one static clock shared by the whole process.
 */
#include "engine/object/Time.h"

namespace engine {

void Time::Reset() {
    frameCount_ = 0;
    gameTime_ = 0.0;
    deltaTime_ = 0.0f;
    unscaledTime_ = 0.0;
    unscaledDeltaTime_ = 0.0f;
    timeScale_ = 1.0f;
}

void Time::BeginFrame(double unscaledDelta) {
    // A negative step counts as zero, so time cannot run backwards.
    if (unscaledDelta < 0.0) unscaledDelta = 0.0;
    ++frameCount_;
    unscaledDeltaTime_ = static_cast<float>(unscaledDelta);
    unscaledTime_ += unscaledDelta;
    // At scale 0.5 a 0.02 s frame adds 0.01 s of game time.
    const double scaled = unscaledDelta * timeScale_;
    deltaTime_ = static_cast<float>(scaled);
    gameTime_ += scaled;
}

}  // namespace engine
