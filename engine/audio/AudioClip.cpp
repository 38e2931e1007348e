/*
 * Turns the bytes of a sound file into a clip, and gives the clip its length and cleanup. The
 * registered loader reads a file and passes its bytes to LoadAudioClip, which keeps a long Ogg
 * Vorbis file encoded and sends other data through DecodeAudioClip. A clip therefore holds either
 * samples or encoded bytes, and encoded_ tells which. A failure comes back as a null clip with the
 * reason in the error string.
 */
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
                               FileReader::Result read = FileReader::Read(file, FileKind::SOUND);
                               if (!read.Ok()) {
                                   error = read.error.empty() ? "cannot open " + file : read.error;
                                   return nullptr;
                               }
                               auto clip = LoadAudioClip(AssetNameFromPath(file), std::move(read.bytes), error);
                               if (!clip) error = file + ": " + error;
                               return clip;
                           },
                           Assets::Retention::WHILE_USED);
    return true;
}();

}  // namespace

AudioClip::AudioClip(std::string name, int channels, int sampleRate, std::vector<int16_t> samples)
    : name_(std::move(name)), channels_(channels), sampleRate_(sampleRate), samples_(std::move(samples)) {}

AudioClip::AudioClip(std::string name, int channels, int sampleRate, uint64_t frames,
                     std::shared_ptr<const std::vector<uint8_t>> encoded)
    : name_(std::move(name)),
      channels_(channels),
      sampleRate_(sampleRate),
      frames_(frames),
      encoded_(std::move(encoded)) {}

AudioClip::~AudioClip() {
    // A handle is valid only on the device that issued it. On a newer device the same number may
    // name another clip's buffer, so a handle of an older generation is dropped without a call.
    if (deviceBuffer_ && deviceGeneration_ == AudioSystem::deviceGeneration()) {
        if (AudioDevice* device = AudioSystem::device()) device->DeleteBuffer(deviceBuffer_);
    }
}

float AudioClip::length() const {
    if (channels_ <= 0 || sampleRate_ <= 0) return 0.0f;
    if (encoded_) return static_cast<float>(frames_) / static_cast<float>(sampleRate_);
    // Samples are interleaved: 88200 of them in stereo at 44100 Hz are 44100 frames, which is 1
    // second.
    return static_cast<float>(samples_.size() / static_cast<size_t>(channels_)) /
           static_cast<float>(sampleRate_);
}

std::shared_ptr<AudioClip> LoadAudioClip(const std::string& name, std::vector<uint8_t> data, std::string& error) {
    if (data.size() >= 4 && std::memcmp(data.data(), "OggS", 4) == 0) {
        auto encoded = std::make_shared<const std::vector<uint8_t>>(std::move(data));
        // Kept apart from the caller's error, so a failed open leaves no message behind when the
        // full decode then succeeds.
        std::string streamError;
        if (auto stream = VorbisStream::Open(encoded, streamError)) {
            // Stereo at 44100 Hz takes 176400 bytes a second, so a file passes the limit of
            // 1048576 bytes after about 5.9 seconds.
            const uint64_t bytes = stream->frames() * static_cast<uint64_t>(stream->channels()) * sizeof(int16_t);
            if (bytes > STREAM_ABOVE_DECODED_BYTES) {
                // The stream opened here only supplies these values; AudioSource::Play opens
                // another one for each playback.
                return std::make_shared<AudioClip>(name, stream->channels(), stream->sampleRate(), stream->frames(),
                                                   std::move(encoded));
            }
        }
        // short, or not streamable: the whole decode says what is wrong, if anything is
        return DecodeAudioClip(name, *encoded, error);
    }
    return DecodeAudioClip(name, data, error);
}

std::shared_ptr<AudioClip> DecodeAudioClip(const std::string& name, std::span<const uint8_t> data,
                                           std::string& error) {
    DecodedSound sound;
    bool ok = false;
    // The first four bytes choose the decoder, whatever the file is called.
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
