#include <gtest/gtest.h>

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundDecoding.h"
#include "engine/files/FileReader.h"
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
    // Only positive samples can raise the peak, which is enough for a sine that swings both ways.
    for (int16_t s : ogg->samples()) peak = std::max<int16_t>(peak, s);
    EXPECT_GT(peak, 8000) << "a sine at full scale, not silence";

    // Starts like a WAV file but stops after seven bytes, before even the RIFF length field is
    // whole.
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

namespace {

std::shared_ptr<const std::vector<uint8_t>> ReadShippedMusic(const char* name) {
    const auto read = FileReader::Read(std::string(YANDREL_STORY_FIXTURE_DIR) + "/audio/music/" + name + ".ogg", FileKind::SOUND);
    EXPECT_TRUE(read.Ok()) << read.error;
    return std::make_shared<const std::vector<uint8_t>>(read.bytes);
}

}  // namespace

// The music loops are streamed: a clip keeps only the encoded file, a playing source holds
// the decoder and a few pieces, so that a minute of stereo music costs under 2 MB rather than
// the 10 MB its samples would take; and the loop's end runs into its start without a gap.
TEST_F(AudioTest, LongMusicIsStreamedWithinTwoMegabytesAndLoopsWithoutAGap) {
    const auto bytes = ReadShippedMusic("Village");
    std::string error;
    auto clip = LoadAudioClip("Village", *bytes, error);
    ASSERT_TRUE(clip) << error;
    ASSERT_TRUE(clip->streamed());
    EXPECT_TRUE(clip->samples().empty());
    EXPECT_GT(clip->length(), 45.0f);

    auto stream = VorbisStream::Open(clip->encoded(), error);
    ASSERT_TRUE(stream) << error;
    const size_t piece = static_cast<size_t>(stream->sampleRate()) / 2 * static_cast<size_t>(stream->channels());
    const size_t held = clip->encoded()->size() + stream->decoderBytes() +
                        (AudioDevice::STREAM_CHUNKS + 1) * piece * sizeof(int16_t);
    EXPECT_LT(held, size_t{2} << 20) << "encoded file, decoder and queued pieces together";

    // Read the whole loop and on past its end: what follows the wrap is the loop's start again.
    DecodedSound whole;
    ASSERT_TRUE(DecodeVorbis(*bytes, whole, error)) << error;
    const size_t frames = whole.samples.size() / 2;
    std::vector<int16_t> run((frames + 4410) * 2);
    EXPECT_EQ(stream->Read(run.data(), frames + 4410, true), frames + 4410);
    EXPECT_TRUE(std::equal(run.begin(), run.begin() + static_cast<long>(frames * 2), whole.samples.begin()));
    EXPECT_TRUE(std::equal(run.begin() + static_cast<long>(frames * 2), run.end(), whole.samples.begin()))
        << "the second pass starts at the first sample";
    auto once = VorbisStream::Open(clip->encoded(), error);
    std::vector<int16_t> all(frames * 2 + 200);
    EXPECT_EQ(once->Read(all.data(), frames + 100, false), frames) << "played once, it ends";

    // Damage inside the audio (not the headers) stops the stream with an error, not a crash.
    auto damaged = std::make_shared<std::vector<uint8_t>>(*bytes);
    for (size_t i = damaged->size() / 2; i < damaged->size() / 2 + 4096; ++i) (*damaged)[i] ^= 0x5A;
    auto hurt = VorbisStream::Open(damaged, error);
    if (hurt) {
        std::vector<int16_t> sink(frames * 2);
        EXPECT_LT(hurt->Read(sink.data(), frames, true), frames);
    }
}

TEST_F(AudioTest, AStreamedLoopKeepsPlayingOnTheDeviceAndStopsWhenReplaced) {
    auto* source = world().CreateObject("Music")->AddComponent<AudioSource>();
    std::string error;
    auto bytes = ReadShippedMusic("Heights");
    source->SetClip(AssetRef<AudioClip>(LoadAudioClip("Heights", *bytes, error), "Heights"));
    ASSERT_TRUE(source->clip()) << error;
    ASSERT_TRUE(source->clip()->streamed());
    source->SetLoop(true);
    source->Play();
    Run(3.0);  // six times the pieces queued at the start
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_GT(AudioSystem::device()->lastMixPeak(), 0.01f) << "the stream is fed while it plays";

    source->SetClip({});
    source->Play();
    EXPECT_FALSE(source->IsPlaying());
    Step(5);
    EXPECT_LT(AudioSystem::device()->lastMixPeak(), 1e-3f) << "an empty clip silences the stream";
}
