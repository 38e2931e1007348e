// What a sound device does for the audio module. OpenAL implements it in the platform
// layer; SilentAudioDevice here keeps time without any library.
#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

class AudioClip;

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual std::string description() const = 0;
    // True when the mix goes nowhere (no sound card).
    virtual bool silent() const = 0;

    virtual uint32_t CreateBuffer(const AudioClip& clip) = 0;
    virtual void DeleteBuffer(uint32_t buffer) = 0;
    virtual uint32_t CreateSource() = 0;
    virtual void DeleteSource(uint32_t source) = 0;
    // Starts `buffer` from its beginning on `source`, replacing whatever it played.
    virtual void Play(uint32_t source, uint32_t buffer, bool loop) = 0;
    virtual void Stop(uint32_t source) = 0;
    virtual bool IsPlaying(uint32_t source) = 0;
    // Streaming: chunks of PCM queued on a source play one after another without a gap (music
    // decoded while it plays). StartStream stops the source and empties its queue; StreamRoom
    // takes back the chunks that finished and says how many more it can take now (at most
    // STREAM_CHUNKS are queued); QueueStream copies one and keeps the source playing.
    static constexpr int STREAM_CHUNKS = 4;
    virtual void StartStream(uint32_t source) = 0;
    virtual int StreamRoom(uint32_t source) = 0;
    virtual void QueueStream(uint32_t source, int channels, int sampleRate, std::span<const int16_t> samples) = 0;
    virtual void SetSourceGain(uint32_t source, float gain) = 0;
    // Spatial sources sit at `position`; others play as if at the listener.
    virtual void SetSourcePlacement(uint32_t source, bool spatial, const glm::vec3& position) = 0;
    virtual void SetListener(const glm::vec3& position, float gain) = 0;
    // Called once a frame with the frame's real duration; a silent device mixes that much.
    virtual void Update(float dt) = 0;
    // Peak level (0..1) of what the last Update mixed, for devices that mix in software.
    virtual float lastMixPeak() const { return 0.0f; }
};

// Plays nothing and keeps each source's position in its clip, so sources end on time.
class SilentAudioDevice : public AudioDevice {
public:
    std::string description() const override { return "silent"; }
    bool silent() const override { return true; }
    uint32_t CreateBuffer(const AudioClip& clip) override;
    void DeleteBuffer(uint32_t buffer) override;
    uint32_t CreateSource() override;
    void DeleteSource(uint32_t source) override;
    void Play(uint32_t source, uint32_t buffer, bool loop) override;
    void Stop(uint32_t source) override;
    bool IsPlaying(uint32_t source) override;
    void StartStream(uint32_t source) override;
    int StreamRoom(uint32_t source) override;
    void QueueStream(uint32_t source, int channels, int sampleRate, std::span<const int16_t> samples) override;
    void SetSourceGain(uint32_t, float) override {}
    void SetSourcePlacement(uint32_t, bool, const glm::vec3&) override {}
    void SetListener(const glm::vec3&, float) override {}
    void Update(float dt) override;

    struct Source {
        bool used = false;
        bool playing = false;
        bool loop = false;
        float remaining = 0.0f;
        std::vector<float> queued;  // a stream's chunks, in seconds, the playing one first
    };

private:
    std::vector<float> buffers_;  // lengths in seconds; index + 1 is the handle
    std::vector<Source> sources_;
};

}  // namespace engine
