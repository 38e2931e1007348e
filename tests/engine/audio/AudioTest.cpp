#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/object/SceneObject.h"
#include "engine/platform/openal/OpenAlAudioDevice.h"
#include "tests/PresentationFixture.h"

using namespace engine;

// The headless backend has no sound device; these tests mix through an OpenAL loopback device
// of their own, so that they can hear the mix, and leave the next test none.
class AudioTest : public test::PresentationFixture {
protected:
    AudioTest() {
        std::string note;
        AudioSystem::SetDevice(CreateOpenAlAudioDevice(false, note));
    }
    ~AudioTest() override {
        AudioListener::SetVolume(1.0f);
        AudioSystem::SetDevice(nullptr);
    }
    AudioSource* MakeSource(const char* clip, bool loop) {
        auto* source = world().CreateObject("Source")->AddComponent<AudioSource>();
        std::string error;
        source->SetClip(Assets::Load<AudioClip>(clip, &error));
        EXPECT_TRUE(source->clip()) << error;
        source->SetLoop(loop);
        return source;
    }
};

TEST_F(AudioTest, DecodesWavAndOggClipsAndRejectsOtherData) {
    std::string error;
    auto wav = Assets::Load<AudioClip>("audio/Beep", &error);
    ASSERT_TRUE(wav) << error;
    EXPECT_EQ(wav->channels(), 1);
    EXPECT_EQ(wav->sampleRate(), 22050);
    EXPECT_NEAR(wav->length(), 0.25f, 1e-3f);
    EXPECT_EQ(wav.name(), "Beep");
    auto ogg = Assets::Load<AudioClip>("audio/Hum", &error);
    ASSERT_TRUE(ogg) << error;
    EXPECT_NEAR(ogg->length(), 0.5f, 0.01f);
    int16_t peak = 0;
    for (int16_t s : ogg->samples()) peak = std::max<int16_t>(peak, s);
    EXPECT_GT(peak, 8000) << "a sine at full scale, not silence";

    const std::vector<uint8_t> junk = {'R', 'I', 'F', 'F', 1, 2, 3};
    EXPECT_EQ(DecodeAudioClip("junk", junk, error), nullptr);
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(Assets::Load<AudioClip>("audio/Missing", &error));
}

TEST_F(AudioTest, WithoutASoundCardSoundIsMixedSilentlyAndSourcesEndOnTime) {
    ASSERT_NE(AudioSystem::device(), nullptr);
    EXPECT_TRUE(AudioSystem::device()->silent());
    AudioSource* once = MakeSource("audio/Beep", false);
    AudioSource* loop = MakeSource("audio/Hum", true);
    once->Play();
    loop->Play();
    Step(3);
    EXPECT_TRUE(once->IsPlaying());
    EXPECT_GT(AudioSystem::device()->lastMixPeak(), 0.05f);
    Run(0.4);
    EXPECT_FALSE(once->IsPlaying()) << "a 0.25 s clip is over";
    EXPECT_TRUE(loop->IsPlaying());

    AudioListener::SetVolume(0.0f);
    Step(5);  // the mixer ramps gain changes over a few milliseconds
    EXPECT_LT(AudioSystem::device()->lastMixPeak(), 1e-3f) << "the global volume silences everything";
    EXPECT_TRUE(loop->IsPlaying());

    loop->Stop();
    EXPECT_FALSE(loop->IsPlaying());
    loop->SetClip({});
    loop->Play();
    EXPECT_FALSE(loop->IsPlaying()) << "a source without a clip stays silent";
}
