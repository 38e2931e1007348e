/*
 * Tests a sound's length in seconds first and its decoded size second, and words the error for the
 * first limit passed.
 */
#include "engine/audio/SoundDecoding.h"

namespace engine {

std::string CheckSoundLimits(uint64_t frames, int channels, int sampleRate) {
    if (sampleRate > 0 && frames > uint64_t{DecodedSound::MAX_SECONDS} * static_cast<uint64_t>(sampleRate)) {
        return "the sound lasts " + std::to_string(frames / static_cast<uint64_t>(sampleRate)) +
               " s, longer than a clip may (" + std::to_string(DecodedSound::MAX_SECONDS / 60) + " minutes)";
    }
    const uint64_t bytes = frames * static_cast<uint64_t>(channels) * sizeof(int16_t);
    // For 48000 Hz stereo this limit comes first: 67108864 / 4 is 16777216 frames, about 349 s.
    if (bytes > DecodedSound::MAX_BYTES) {
        return "the sound decodes to " + std::to_string(bytes >> 20) + " MB, more than a clip may (" +
               std::to_string(DecodedSound::MAX_BYTES >> 20) + " MB)";
    }
    return {};
}

}  // namespace engine
