// What every sound decoder promises for any input, checked by the WAV and Ogg fuzzers: an
// error with a reason, or a clip within the limits made of whole frames.
#pragma once

#include <cstdlib>

#include "engine/audio/SoundDecoding.h"

inline void CheckDecodedSound(bool ok, const engine::DecodedSound& sound, const std::string& error) {
    using engine::DecodedSound;
    if (!ok) {
        if (error.empty()) std::abort();
        return;
    }
    if (sound.channels < 1 || sound.channels > 2) std::abort();
    if (sound.sampleRate < DecodedSound::MIN_SAMPLE_RATE || sound.sampleRate > DecodedSound::MAX_SAMPLE_RATE)
        std::abort();
    if (sound.samples.size() % static_cast<size_t>(sound.channels) != 0) std::abort();
    if (sound.samples.size() * sizeof(int16_t) > DecodedSound::MAX_BYTES) std::abort();
    const size_t frames = sound.samples.size() / static_cast<size_t>(sound.channels);
    if (frames > static_cast<size_t>(DecodedSound::MAX_SECONDS) * static_cast<size_t>(sound.sampleRate))
        std::abort();
}
