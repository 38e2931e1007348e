// Sound: clips, sources, the listener and the device behind them.
//
// A clip is decoded PCM (16-bit, mono or stereo) from a .wav or .ogg file, or, for a long Ogg
// (music), the encoded file that a source decodes a piece at a time while it plays. Sources play one
// clip at a time, once or looping; starting a source replaces what it played. The listener
// (the first enabled AudioListener) hears spatial sources from its position; the global
// listener volume scales everything (1 is full, 0 silence). The device is OpenAL (in the
// platform layer); without a sound card it is a loopback device whose mix is discarded.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
public:
    AudioClip(std::string name, int channels, int sampleRate, std::vector<int16_t> samples);
    // A streamed clip: the Ogg Vorbis file as read, `frames` long.
    AudioClip(std::string name, int channels, int sampleRate, uint64_t frames,
              std::shared_ptr<const std::vector<uint8_t>> encoded);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int sampleRate() const { return sampleRate_; }
    // Interleaved samples; empty for a streamed clip.
    const std::vector<int16_t>& samples() const { return samples_; }
    float length() const;
    bool streamed() const { return encoded_ != nullptr; }
    // The Ogg Vorbis file of a streamed clip, else null.
    const std::shared_ptr<const std::vector<uint8_t>>& encoded() const { return encoded_; }

    // The device's copy, made on first play; tied to the device it was made on.
    uint32_t deviceBuffer(uint32_t deviceGeneration) const {
        return deviceGeneration_ == deviceGeneration ? deviceBuffer_ : 0;
    }
    void SetDeviceBuffer(uint32_t buffer, uint32_t deviceGeneration) const {
        deviceBuffer_ = buffer;
        deviceGeneration_ = deviceGeneration;
    }

private:
    std::string name_;
    int channels_;
    int sampleRate_;
    std::vector<int16_t> samples_;
    uint64_t frames_ = 0;
    std::shared_ptr<const std::vector<uint8_t>> encoded_;
    mutable uint32_t deviceBuffer_ = 0;
    mutable uint32_t deviceGeneration_ = 0;
};

// An Ogg Vorbis file that decodes to more than this is streamed rather than decoded whole
// (a minute of stereo music is 10 MB decoded and half a megabyte encoded).
constexpr size_t STREAM_ABOVE_DECODED_BYTES = size_t{1} << 20;

// A clip from a file's contents as a loader reads them: short sounds decoded, long Ogg files
// kept encoded for streaming (their headers checked). Null with `error` set, as below.
std::shared_ptr<AudioClip> LoadAudioClip(const std::string& name, std::vector<uint8_t> data, std::string& error);

// Decodes a clip from file contents ("RIFF" WAV with 8/16-bit PCM or 32-bit float, or Ogg
// Vorbis; see SoundDecoding.h for the limits); null with `error` set when the data is neither,
// is damaged or is too long.
std::shared_ptr<AudioClip> DecodeAudioClip(const std::string& name, std::span<const uint8_t> data,
                                           std::string& error);

}  // namespace engine
