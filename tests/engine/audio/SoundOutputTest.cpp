/*
 * Checks when the real sound output replaces the silent one at start-up. A fake platform notes how
 * many frames with content its renderer had drawn when the output was opened, and the test steps a
 * world one frame at a time to pin down that moment. A looping source started beforehand shows
 * that playback survives the change of device.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/content/Assets.h"
#include "engine/content/Content.h"
#include "engine/object/SceneObject.h"
#include "engine/object/World.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/render/Camera.h"
#include "engine/render/Presentation.h"
#include "engine/render/RenderFrame.h"

using namespace engine;

namespace {

// A backend with a renderer and a sound output, both of them only counting what they see.
class CountingRenderer : public RenderDevice {
public:
    void Render(const RenderFrame& frame) override {
        ++frames;
        if (!frame.passes.empty() || !frame.ui.empty()) ++framesWithContent;
    }
    // Refuses, as there are no pixels to hand out.
    bool ReadPixels(std::vector<uint8_t>&, glm::ivec2&, std::string&) override { return false; }
    int frames = 0;
    int framesWithContent = 0;
};

// Mixes as the silent device does but says it is audible, so the test can tell by the description
// which device is in use.
class OutputDevice : public SilentAudioDevice {
public:
    std::string description() const override { return "the sound card"; }
    bool silent() const override { return false; }
};

class SoundPlatform : public HeadlessPlatform {
public:
    SoundPlatform() : HeadlessPlatform({640, 360}, 1.0 / 60.0, DeviceKind::Desktop) {}
    RenderDevice* Renderer() override { return &renderer; }
    bool WantsSoundOutput() const override { return true; }
    std::unique_ptr<AudioDevice> OpenSoundOutput(std::string&) override {
        framesShownAtOpen = renderer.framesWithContent;
        return std::make_unique<OutputDevice>();
    }
    CountingRenderer renderer;
    // Stays -1 until the output is opened, which keeps "not opened" apart from "opened after 0
    // frames".
    int framesShownAtOpen = -1;
};

}  // namespace

// Opening the sound device (the sound server, or probing cards that are not there) waits
// until the first screen is on the display; the sound that started with it goes on there.
TEST(SoundOutput, OpensAfterTheFirstFrameWithContentWasShownAndTheMusicMovesOver) {
    const std::string previousRoot = Content::Root();
    Content::SetRoot(YANDREL_TEST_DATA_DIR "/content");
    // The platform owns the renderer it hands out by pointer, so it is declared outside the block
    // and outlives the world.
    SoundPlatform platform;
    {
        World world;
        InstallPresentation(world, platform);
        ASSERT_NE(AudioSystem::device(), nullptr);
        EXPECT_TRUE(AudioSystem::device()->silent()) << "sound is mixed silently until the device is open";

        auto* music = world.CreateObject("Music")->AddComponent<AudioSource>();
        std::string error;
        music->SetClip(Assets::Load<AudioClip>("audio/Hum", &error));
        ASSERT_TRUE(music->clip()) << error;
        music->SetLoop(true);
        music->Play();
        world.Step(1.0 / 60.0);
        world.Step(1.0 / 60.0);
        EXPECT_EQ(platform.framesShownAtOpen, -1) << "frames with nothing in them are never shown";

        // Without a camera the first two frames had nothing to draw. From here on a frame has a
        // pass, which the renderer counts as content.
        world.CreateObject("Camera")->AddComponent<Camera>()->isMain = true;
        world.Step(1.0 / 60.0);
        EXPECT_EQ(platform.framesShownAtOpen, -1) << "the first screen's frame is drawn, not yet shown";
        world.Step(1.0 / 60.0);
        // The count is 1 and not 2 because the output is opened before this step's own frame is
        // drawn.
        EXPECT_EQ(platform.framesShownAtOpen, 1) << "opened in the frame after the first one shown";
        EXPECT_EQ(AudioSystem::device()->description(), "the sound card");
        EXPECT_TRUE(music->IsPlaying()) << "the looping music plays on in the sound device";
    }
    // The device and the content root are global, so they are reset for the tests that follow.
    AudioSystem::SetDevice(nullptr);
    Content::SetRoot(previousRoot);
}
