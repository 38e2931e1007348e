// Sound: clips, sources, the listener and the device behind them.
//
// A clip is decoded PCM (16-bit, mono or stereo) from a .wav or .ogg file. Sources play one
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
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int sampleRate() const { return sampleRate_; }
    // Interleaved samples.
    const std::vector<int16_t>& samples() const { return samples_; }
    float length() const;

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
    mutable uint32_t deviceBuffer_ = 0;
    mutable uint32_t deviceGeneration_ = 0;
};

// Decodes a clip from file contents ("RIFF" WAV with 8/16-bit PCM or 32-bit float, or Ogg
// Vorbis; see SoundDecoding.h for the limits); null with `error` set when the data is neither,
// is damaged or is too long.
std::shared_ptr<AudioClip> DecodeAudioClip(const std::string& name, std::span<const uint8_t> data,
                                           std::string& error);

}  // namespace engine
