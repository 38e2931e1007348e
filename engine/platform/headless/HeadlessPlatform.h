// The headless backend: no window, no GPU, no sound device; every frame lasts the fixed
// frame time, and the loop runs as fast as the machine allows.
#pragma once

#include "engine/platform/Platform.h"

namespace engine {

class HeadlessPlatform : public Platform {
public:
    // With `realTime` each frame also waits for its time to pass on the wall clock, for a
    // build without a window that still runs the game for a person.
    HeadlessPlatform(glm::ivec2 size, double frameTime, DeviceKind device, bool realTime = false)
        : size_(size), frameTime_(frameTime), device_(device), realTime_(realTime) {}

    const char* BackendName() const override { return "headless"; }
    PlatformKind Kind() const override { return PlatformKind::Desktop; }
    DeviceKind Device() const override { return device_; }
    glm::ivec2 ScreenSize() const override { return size_; }
    bool SetScreenSize(glm::ivec2 size) override {
        size_ = size;
        return true;
    }
    bool PumpEvents() override { return true; }
    double FrameDelta() override;

private:
    glm::ivec2 size_;
    double frameTime_;
    DeviceKind device_;
    bool realTime_;
    double nextDeadline_ = -1.0;
};

}  // namespace engine
