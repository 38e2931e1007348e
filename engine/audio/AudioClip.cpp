#include "engine/audio/AudioClip.h"

#include <cstring>

#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundDecoding.h"
#include "engine/content/Assets.h"
#include "engine/files/FileReader.h"

namespace engine {
namespace {

// A WAV of 32-bit float samples is twice its decoded size.
static_assert(FileKind::SOUND.maxBytes >= 2 * DecodedSound::MAX_BYTES + 4096);

const bool kClipLoader = [] {
    Assets::RegisterLoader(typeid(AudioClip), {".ogg", ".wav"},
                           [](const std::string& file, std::string& error) -> std::shared_ptr<const void> {
                               const FileReader::Result read = FileReader::Read(file, FileKind::SOUND);
                               if (!read.Ok()) {
                                   error = read.error.empty() ? "cannot open " + file : read.error;
                                   return nullptr;
                               }
                               auto clip = DecodeAudioClip(AssetNameFromPath(file), read.bytes, error);
                               if (!clip) error = file + ": " + error;
                               return clip;
                           },
                           Assets::Retention::WHILE_USED);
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

std::shared_ptr<AudioClip> DecodeAudioClip(const std::string& name, std::span<const uint8_t> data,
                                           std::string& error) {
    DecodedSound sound;
    bool ok = false;
    if (data.size() >= 4 && std::memcmp(data.data(), "RIFF", 4) == 0) {
        ok = DecodeWav(data, sound, error);
    } else if (data.size() >= 4 && std::memcmp(data.data(), "OggS", 4) == 0) {
        ok = DecodeVorbis(data, sound, error);
    } else {
        error = "neither a WAV nor an Ogg Vorbis file";
    }
    if (!ok) return nullptr;
    return std::make_shared<AudioClip>(name, sound.channels, sound.sampleRate, std::move(sound.samples));
}

}  // namespace engine
