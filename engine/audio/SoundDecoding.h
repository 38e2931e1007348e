// Decoding sound files into 16-bit PCM, for clips. The bytes come from outside (content
// folders a player can edit, downloads that may be cut short), so every decoder checks each
// length against the bytes present and refuses a clip beyond MAX_SECONDS or MAX_BYTES with
// one error instead of growing without bound. Plain functions without engine state, so the
// fuzzers can call them directly.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {

struct DecodedSound {
    static constexpr int MAX_SECONDS = 10 * 60;
    static constexpr size_t MAX_BYTES = size_t{64} << 20;  // of decoded samples
    static constexpr int MIN_SAMPLE_RATE = 1000;
    static constexpr int MAX_SAMPLE_RATE = 384000;

    int channels = 0;  // 1 or 2
    int sampleRate = 0;
    std::vector<int16_t> samples;  // interleaved, whole frames
};

// "RIFF" WAVE with 8- or 16-bit PCM or 32-bit float, mono or stereo. False with `error` set.
bool DecodeWav(std::span<const uint8_t> data, DecodedSound& out, std::string& error);

// Ogg Vorbis; streams with more than two channels keep the first two. False with `error` set.
bool DecodeVorbis(std::span<const uint8_t> data, DecodedSound& out, std::string& error);

// Empty when a clip of `frames` frames fits the limits, else the one error that says why.
std::string CheckSoundLimits(uint64_t frames, int channels, int sampleRate);

}  // namespace engine
