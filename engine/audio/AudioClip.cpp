#include "engine/audio/AudioClip.h"

#include <cstring>
#include <fstream>
#include <iterator>

#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

#include "engine/audio/AudioSource.h"
#include "engine/content/Assets.h"

namespace engine {
namespace {

uint32_t Read32(const uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t Read16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

std::shared_ptr<AudioClip> DecodeWav(const std::string& name, const std::vector<uint8_t>& d,
                                     std::string& error) {
    if (d.size() < 12 || std::memcmp(d.data(), "RIFF", 4) != 0 || std::memcmp(d.data() + 8, "WAVE", 4) != 0) {
        error = "not a WAV file";
        return nullptr;
    }
    int format = 0, channels = 0, rate = 0, bits = 0;
    const uint8_t* samples = nullptr;
    size_t sampleBytes = 0;
    size_t at = 12;
    while (at + 8 <= d.size()) {
        const uint32_t size = Read32(&d[at + 4]);
        const uint8_t* body = &d[at + 8];
        const size_t available = d.size() - (at + 8);
        if (std::memcmp(&d[at], "fmt ", 4) == 0 && size >= 16 && available >= 16) {
            format = Read16(body);
            channels = Read16(body + 2);
            rate = static_cast<int>(Read32(body + 4));
            bits = Read16(body + 14);
            if (format == 0xFFFE && size >= 26) format = Read16(body + 24);  // extensible: the sub-format
        } else if (std::memcmp(&d[at], "data", 4) == 0) {
            samples = body;
            sampleBytes = std::min<size_t>(size, available);
        }
        at += 8 + size + (size & 1);
    }
    if (!samples || channels < 1 || channels > 2 || rate <= 0) {
        error = "WAV file without usable format and data chunks";
        return nullptr;
    }
    std::vector<int16_t> out;
    if (format == 1 && bits == 16) {
        out.resize(sampleBytes / 2);
        for (size_t i = 0; i < out.size(); ++i) out[i] = static_cast<int16_t>(Read16(samples + 2 * i));
    } else if (format == 1 && bits == 8) {
        out.resize(sampleBytes);
        for (size_t i = 0; i < out.size(); ++i) out[i] = static_cast<int16_t>((samples[i] - 128) << 8);
    } else if (format == 3 && bits == 32) {
        out.resize(sampleBytes / 4);
        for (size_t i = 0; i < out.size(); ++i) {
            float f;
            std::memcpy(&f, samples + 4 * i, 4);
            f = f > 1.0f ? 1.0f : f < -1.0f ? -1.0f : f;
            out[i] = static_cast<int16_t>(f * 32767.0f);
        }
    } else {
        error = "WAV sample format " + std::to_string(format) + "/" + std::to_string(bits) +
                " bits is not supported";
        return nullptr;
    }
    out.resize(out.size() - out.size() % static_cast<size_t>(channels));
    return std::make_shared<AudioClip>(name, channels, rate, std::move(out));
}

std::shared_ptr<AudioClip> DecodeOgg(const std::string& name, const std::vector<uint8_t>& d,
                                     std::string& error) {
    int channels = 0, rate = 0;
    short* output = nullptr;
    const int frames =
        stb_vorbis_decode_memory(d.data(), static_cast<int>(d.size()), &channels, &rate, &output);
    if (frames < 0 || !output) {
        error = "not a readable Ogg Vorbis stream";
        return nullptr;
    }
    std::vector<int16_t> samples(output, output + static_cast<size_t>(frames) * channels);
    std::free(output);
    if (channels > 2) {
        // Keep the first two channels.
        std::vector<int16_t> stereo;
        for (int f = 0; f < frames; ++f) {
            stereo.push_back(samples[static_cast<size_t>(f) * channels]);
            stereo.push_back(samples[static_cast<size_t>(f) * channels + 1]);
        }
        samples.swap(stereo);
        channels = 2;
    }
    return std::make_shared<AudioClip>(name, channels, rate, std::move(samples));
}

const bool kClipLoader = [] {
    Assets::RegisterLoader(typeid(AudioClip), {".ogg", ".wav"},
                           [](const std::string& file, std::string& error) -> std::shared_ptr<const void> {
                               std::ifstream in(file, std::ios::binary);
                               if (!in) {
                                   error = "cannot open " + file;
                                   return nullptr;
                               }
                               std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)),
                                                         std::istreambuf_iterator<char>());
                               auto clip = DecodeAudioClip(AssetNameFromPath(file), data, error);
                               if (!clip) error = file + ": " + error;
                               return clip;
                           });
    return true;
}();

}  // namespace

AudioClip::AudioClip(std::string name, int channels, int sampleRate, std::vector<int16_t> samples)
    : name_(std::move(name)), channels_(channels), sampleRate_(sampleRate), samples_(std::move(samples)) {}

AudioClip::~AudioClip() {
    if (deviceBuffer_ && deviceGeneration_ == AudioSystem::deviceGeneration()) {
        if (AudioDevice* device = AudioSystem::device()) device->DeleteBuffer(deviceBuffer_);
    }
}

float AudioClip::length() const {
    if (channels_ <= 0 || sampleRate_ <= 0) return 0.0f;
    return static_cast<float>(samples_.size() / static_cast<size_t>(channels_)) /
           static_cast<float>(sampleRate_);
}

std::shared_ptr<AudioClip> DecodeAudioClip(const std::string& name, const std::vector<uint8_t>& data,
                                           std::string& error) {
    if (data.size() >= 4 && std::memcmp(data.data(), "RIFF", 4) == 0) return DecodeWav(name, data, error);
    if (data.size() >= 4 && std::memcmp(data.data(), "OggS", 4) == 0) return DecodeOgg(name, data, error);
    error = "neither a WAV nor an Ogg Vorbis file";
    return nullptr;
}

}  // namespace engine
