// Decoding sound files into 16-bit PCM, for clips. The bytes come from outside (content
// folders a player can edit, downloads that may be cut short), so every decoder checks each
// length against the bytes present and refuses a clip beyond MAX_SECONDS or MAX_BYTES with
// one error instead of growing without bound. Plain functions without engine state, so the
// fuzzers can call them directly.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

struct stb_vorbis;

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

// An Ogg Vorbis stream decoded a piece at a time while it plays (music), so that only the
// encoded bytes and the decoder's own tables stay in memory, never the whole sound. The
// headers are checked as DecodeVorbis checks them; the decoder works in one buffer of its own,
// sized from what the stream's setup asks for and at most MAX_DECODER_BYTES.
class VorbisStream {
public:
    static constexpr size_t MAX_DECODER_BYTES = size_t{1} << 20;

    // Null with `error` set when the stream cannot be read or lies beyond the clip limits.
    static std::unique_ptr<VorbisStream> Open(std::shared_ptr<const std::vector<uint8_t>> data,
                                              std::string& error);
    ~VorbisStream();
    VorbisStream(const VorbisStream&) = delete;
    VorbisStream& operator=(const VorbisStream&) = delete;

    int channels() const { return channels_; }  // 1 or 2
    int sampleRate() const { return sampleRate_; }
    // The length the last page claims.
    uint64_t frames() const { return frames_; }
    // Decodes up to `frames` frames into `out` (interleaved). With `loop` the end runs on into
    // the beginning without a gap. Fewer frames at the end of a stream played once, and after
    // damage (error() then says what; the stream gives nothing more).
    size_t Read(int16_t* out, size_t frames, bool loop);
    const std::string& error() const { return error_; }
    // What decoding holds beyond the shared encoded bytes.
    size_t decoderBytes() const { return buffer_.size(); }

private:
    VorbisStream() = default;
    std::shared_ptr<const std::vector<uint8_t>> data_;
    std::vector<char> buffer_;
    ::stb_vorbis* vorbis_ = nullptr;
    int channels_ = 0;
    int streamChannels_ = 0;
    int sampleRate_ = 0;
    uint64_t frames_ = 0;
    float** frame_ = nullptr;  // the decoded frame being handed out
    int frameLength_ = 0;
    int frameAt_ = 0;
    bool failed_ = false;
    std::string error_;
};

// Empty when a clip of `frames` frames fits the limits, else the one error that says why.
std::string CheckSoundLimits(uint64_t frames, int channels, int sampleRate);

}  // namespace engine
