// The WAV reader: a RIFF header, then chunks of id, length and body (padded to an even
// length). Every length is checked against the bytes that are present before anything is
// read from the body, and errors name the chunk and its byte offset.
#include <cstring>
#include <optional>

#include "engine/audio/SoundDecoding.h"

namespace engine {
namespace {

// Little-endian read of four bytes, so 44 AC 00 00 gives 44100. The top byte is widened to
// unsigned first because shifting an int of 128 or more left by 24 would leave the range of int.
uint32_t Read32(const uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t Read16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

std::string At(size_t offset) {
    return " at byte " + std::to_string(offset);
}

std::string ChunkName(const uint8_t* id) {
    std::string name;
    // Bytes outside printable ASCII become a question mark, so a damaged id cannot put control
    // characters into the error text.
    for (int i = 0; i < 4; ++i) name += (id[i] >= 32 && id[i] < 127) ? static_cast<char>(id[i]) : '?';
    return "\"" + name + "\"";
}

struct Format {
    int code = 0;
    int channels = 0;
    uint32_t rate = 0;
    int bits = 0;
};

constexpr int kPcm = 1;
constexpr int kFloat = 3;
constexpr int kExtensible = 0xFFFE;

// The offset is that of the chunk header and only serves the messages. Bytes 8 to 13 of the body
// are skipped: DecodeWav works out the frame size from channels and bits instead. The values are
// stored unjudged; DecodeWav checks them once all chunks are read.
bool ReadFormat(std::span<const uint8_t> body, size_t offset, Format& format, std::string& error) {
    if (body.size() < 16) {
        error = "the fmt chunk" + At(offset) + " has " + std::to_string(body.size()) +
                " bytes, fewer than the 16 of a format";
        return false;
    }
    format.code = Read16(&body[0]);
    format.channels = Read16(&body[2]);
    format.rate = Read32(&body[4]);
    format.bits = Read16(&body[14]);
    if (format.code == kExtensible) {
        // The real format is the first two bytes of the sub-format GUID, 24 bytes in.
        if (body.size() < 40) {
            error = "the extensible fmt chunk" + At(offset) + " has " + std::to_string(body.size()) +
                    " bytes, fewer than the 40 it needs";
            return false;
        }
        format.code = Read16(&body[24]);
    }
    return true;
}

}  // namespace

// Walks the chunks first, then judges the format, then converts to 16-bit samples. A false return
// leaves its reason in error and out as it was, since out is written only after the last check.
bool DecodeWav(std::span<const uint8_t> d, DecodedSound& out, std::string& error) {
    // The size test must come first: the comparisons and the read of the length field need these
    // 12 bytes.
    if (d.size() < 12 || std::memcmp(d.data(), "RIFF", 4) != 0 || std::memcmp(d.data() + 8, "WAVE", 4) != 0) {
        error = "not a WAV file (no RIFF WAVE header)";
        return false;
    }
    // The length field leaves out its own 4 bytes and the 4 before it, so a 44-byte file says 36.
    // The sum is 64-bit because a field of 0xFFFFFFFF would wrap to 7 in 32 bits and pass the
    // check below.
    const uint64_t riffEnd = uint64_t{Read32(&d[4])} + 8;
    if (riffEnd > d.size()) {
        error = "the file is cut short: its RIFF header claims " + std::to_string(riffEnd) +
                " bytes but only " + std::to_string(d.size()) + " are present";
        return false;
    }
    // Bytes after the claimed end are ignored. A claim below 12 bytes skips the loop and ends as a
    // missing fmt chunk.
    const std::span<const uint8_t> riff = d.first(static_cast<size_t>(riffEnd));

    std::optional<Format> format;
    std::optional<std::span<const uint8_t>> samples;
    size_t at = 12;
    while (at < riff.size()) {
        if (riff.size() - at < 8) {
            error =
                "a chunk header" + At(at) + " is cut short (" + std::to_string(riff.size() - at) + " bytes)";
            return false;
        }
        const uint8_t* id = &riff[at];
        const uint32_t size = Read32(&riff[at + 4]);
        const size_t bodyAt = at + 8;
        // Compared with what is left rather than as bodyAt + size, which could wrap where size_t
        // has 32 bits. The header check above keeps the subtraction from going below zero.
        if (size > riff.size() - bodyAt) {
            error = "the " + ChunkName(id) + " chunk" + At(at) + " claims " + std::to_string(size) +
                    " bytes but only " + std::to_string(riff.size() - bodyAt) + " are present";
            return false;
        }
        const std::span<const uint8_t> body = riff.subspan(bodyAt, size);
        if (std::memcmp(id, "fmt ", 4) == 0) {
            if (format) {
                error = "a second fmt chunk" + At(at);
                return false;
            }
            format.emplace();
            if (!ReadFormat(body, at, *format, error)) return false;
        } else if (std::memcmp(id, "data", 4) == 0) {
            if (samples) {
                error = "a second data chunk" + At(at);
                return false;
            }
            // Only a view into d; conversion waits until after the loop, so the data chunk may
            // come before the fmt chunk.
            samples = body;
        }
        // The pad byte after an odd length may be missing at the very end.
        at = bodyAt + size + ((size & 1) && bodyAt + size < riff.size() ? 1 : 0);
    }

    if (!format) {
        error = "no fmt chunk";
        return false;
    }
    if (!samples) {
        error = "no data chunk";
        return false;
    }
    // This also keeps frameBytes below from being zero, which would break the division.
    if (format->channels < 1 || format->channels > 2) {
        error = std::to_string(format->channels) + " channels; a clip has 1 or 2";
        return false;
    }
    // Compared as unsigned before the cast to int, so a huge rate reads as too high and not as
    // negative.
    if (format->rate < uint32_t{DecodedSound::MIN_SAMPLE_RATE} ||
        format->rate > uint32_t{DecodedSound::MAX_SAMPLE_RATE}) {
        error = "a sample rate of " + std::to_string(format->rate) + " Hz, outside " +
                std::to_string(DecodedSound::MIN_SAMPLE_RATE) + " to " +
                std::to_string(DecodedSound::MAX_SAMPLE_RATE) + " Hz";
        return false;
    }
    const int rate = static_cast<int>(format->rate);
    int bytesPerSample = 0;
    if (format->code == kPcm && (format->bits == 8 || format->bits == 16)) {
        bytesPerSample = format->bits / 8;
    } else if (format->code == kFloat && format->bits == 32) {
        bytesPerSample = 4;
    } else {
        error = "WAV sample format " + std::to_string(format->code) + "/" + std::to_string(format->bits) +
                " bits is not supported";
        return false;
    }

    // A frame is one sample for each channel: 16-bit stereo takes 2 * 2 = 4 bytes, so 10 bytes of
    // data hold 2 frames and the last 2 bytes go unused.
    const size_t frameBytes = static_cast<size_t>(bytesPerSample) * static_cast<size_t>(format->channels);
    const size_t frames = samples->size() / frameBytes;  // a partial last frame is dropped
    // An empty string means within limits. Asked before the vector is sized from frames.
    if (std::string limit = CheckSoundLimits(frames, format->channels, rate); !limit.empty()) {
        error = std::move(limit);
        return false;
    }

    const uint8_t* in = samples->data();
    std::vector<int16_t> pcm(frames * static_cast<size_t>(format->channels));
    for (size_t i = 0; i < pcm.size(); ++i) {
        if (bytesPerSample == 1) {
            // 8-bit samples are unsigned with silence at 128: 0 becomes -32768, 128 becomes 0 and
            // 255 becomes 32512.
            pcm[i] = static_cast<int16_t>((in[i] - 128) * 256);
        } else if (bytesPerSample == 2) {
            pcm[i] = static_cast<int16_t>(Read16(in + 2 * i));
        } else {
            float f = 0.0f;
            // Copied rather than read through a float pointer, as the data may start at an address
            // not aligned for float.
            std::memcpy(&f, in + 4 * i, 4);
            // NaN fails both comparisons and becomes silence.
            f = f > 1.0f ? 1.0f : f < -1.0f ? -1.0f : f == f ? f : 0.0f;
            // The clamp keeps the product within -32767 to 32767, so the cast cannot overflow. It
            // cuts toward zero: 0.5 gives 16383.
            pcm[i] = static_cast<int16_t>(f * 32767.0f);
        }
    }
    out.channels = format->channels;
    out.sampleRate = rate;
    out.samples = std::move(pcm);
    return true;
}

}  // namespace engine
