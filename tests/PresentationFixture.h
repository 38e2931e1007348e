// A world driven like the real game on the headless backend, with the presentation modules
// installed (UI events, tweens, animation, silent sound), and helpers to press and click.
#pragma once

#include <gtest/gtest.h>

#include "engine/animation/Tween.h"
#include "engine/app/Application.h"
#include "engine/base/Log.h"
#include "engine/content/Assets.h"
#include "engine/content/Content.h"
#include "engine/input/Input.h"
#include "engine/object/World.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/render/Presentation.h"

namespace test {

class PresentationFixture : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    PresentationFixture() : platform_({1280, 720}, kFrame, engine::DeviceKind::Desktop) {
        engine::Application::SetPlatform(&platform_);
        previousRoot_ = engine::Content::Root();
        engine::Content::SetRoot(YANDREL_TEST_DATA_DIR "/content");
        engine::Log::ClearRecord();
        engine::Input::Reset();
        engine::Time::SetTimeScale(1.0f);
        world_ = std::make_unique<engine::World>();
        world_->AddPhaseHook(engine::FramePhase::Input,
                             [] { engine::Input::BeginFrame(engine::Time::UnscaledTime()); });
        engine::InstallPresentation(*world_, platform_);
    }
    ~PresentationFixture() override {
        world_.reset();
        engine::Tweens::KillAll();
        engine::Time::SetTimeScale(1.0f);
        engine::Content::SetRoot(previousRoot_);
        engine::Application::SetPlatform(nullptr);
    }

    engine::World& world() { return *world_; }
    void Step(int frames = 1, double dt = kFrame) {
        for (int i = 0; i < frames; ++i) world_->Step(dt);
    }
    // Runs frames until `seconds` of frame time have passed.
    void Run(double seconds, double dt = kFrame) { Step(static_cast<int>(seconds / dt + 0.5), dt); }
    // A mouse press in one frame and its release in the next, like a scripted tap.
    void Click(glm::vec2 down, glm::vec2 up) {
        engine::Input::QueueMouseMove(down);
        engine::Input::QueueMouseButton(0, true, down);
        Step();
        engine::Input::QueueMouseMove(up);
        engine::Input::QueueMouseButton(0, false, up);
        Step();
    }
    void Click(glm::vec2 at) { Click(at, at); }

    engine::HeadlessPlatform platform_;
    std::unique_ptr<engine::World> world_;
    std::string previousRoot_;
};

}  // namespace test
