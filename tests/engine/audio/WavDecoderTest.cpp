// The WAV reader on files made here, byte by byte. Every file sits right before an unreadable
// page, so a read past its end crashes the test instead of passing unseen.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "engine/audio/SoundDecoding.h"
#include "tests/support/GuardedBytes.h"

using engine::DecodedSound;
using yandrel::test::GuardedBytes;

namespace {

using Bytes = std::vector<uint8_t>;

// Low byte first, as WAV stores its numbers. Bits above the lower 16 are dropped: 0xFC18 becomes
// 18 FC.
void Put16(Bytes& b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(Bytes& b, uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}

// A chunk whose length field says `claimed` (by default the body's real length).
Bytes Chunk(const char* id, const Bytes& body, int64_t claimed = -1) {
    // Takes exactly four characters and no terminating null, so a shorter name needs its space, as
    // in "fmt ".
    Bytes b(id, id + 4);
    // The parameter is 64 bits wide so that a claim of 0xFFFFFFFF stays positive and distinct from
    // -1, which stands for the real length.
    Put32(b, claimed < 0 ? static_cast<uint32_t>(body.size()) : static_cast<uint32_t>(claimed));
    b.insert(b.end(), body.begin(), body.end());
    // The pad byte is not counted in the length field. A chunk with an explicit claim gets none,
    // even when the claim is true, which is how the case of the missing final pad byte is built.
    if (claimed < 0 && body.size() % 2) b.push_back(0);
    return b;
}

// The 16-byte body of a format chunk. Byte rate and frame size are derived from the other values:
// 8000 Hz, mono, 16 bits give 16000 bytes a second and 2 bytes a frame.
Bytes Fmt(int format, int channels, uint32_t rate, int bits) {
    Bytes b;
    Put16(b, format);
    Put16(b, channels);
    Put32(b, rate);
    // The product is unsigned and wraps for the case of 4000000000 Hz, so the byte rate means
    // nothing there; that case is about the rate field alone.
    Put32(b, rate * channels * bits / 8);
    Put16(b, channels * bits / 8);
    Put16(b, bits);
    return b;
}

// The cast keeps the two's complement bits: -1000 is written as 0xFC18.
Bytes Pcm16(std::initializer_list<int16_t> samples) {
    Bytes b;
    for (int16_t s : samples) Put16(b, static_cast<uint16_t>(s));
    return b;
}

// RIFF header around the chunks; its length is what follows unless `claimed` says otherwise.
Bytes Riff(std::initializer_list<Bytes> chunks, int64_t claimed = -1) {
    // The RIFF length counts these four bytes and the chunks, but not the eight bytes of tag and
    // length before them. The first chunk therefore starts at byte 12.
    Bytes inner = {'W', 'A', 'V', 'E'};
    for (const Bytes& c : chunks) inner.insert(inner.end(), c.begin(), c.end());
    Bytes b = {'R', 'I', 'F', 'F'};
    Put32(b, claimed < 0 ? static_cast<uint32_t>(inner.size()) : static_cast<uint32_t>(claimed));
    b.insert(b.end(), inner.begin(), inner.end());
    return b;
}

// The guarded copy lives until DecodeWav has returned, so the whole read happens against the
// unreadable page.
bool Decode(const Bytes& file, DecodedSound& sound, std::string& error) {
    const GuardedBytes guarded(file);
    return engine::DecodeWav(guarded.span(), sound, error);
}

// With its 16-byte body this chunk spans bytes 12 to 35, which puts the next chunk at byte 36, the
// offset the error texts below rely on.
const Bytes kMono = Fmt(1, 1, 8000, 16);

}  // namespace

TEST(WavDecoder, ReadsEachSampleFormatToSixteenBits) {
    Bytes floats;
    for (float f : {0.5f, -2.0f, std::numeric_limits<float>::quiet_NaN(), 1.0f}) {
        uint32_t raw = 0;
        // Copies the bit pattern of the float, since a cast would convert its value instead.
        std::memcpy(&raw, &f, 4);
        Put32(floats, raw);
    }
    // The 16 common bytes are followed by the extension size 22, the valid bits, the channel mask
    // and the start of the sub-format. That makes 26 bytes, and the resize fills the rest with
    // zeros up to 16 + 2 + 22 = 40.
    Bytes extensible = Fmt(0xFFFE, 2, 8000, 16);
    Put16(extensible, 22);
    Put16(extensible, 16);
    Put32(extensible, 3);
    Put16(extensible, 1);  // the sub-format: plain PCM
    extensible.resize(40);
    // The expected samples show the scaling. An 8-bit value v becomes (v - 128) * 256, so 255
    // gives 32512. A float is clipped to -1..1, multiplied by 32767 and cut towards zero: 0.5
    // gives 16383, and -2 gives -32767 rather than -32768.
    const struct {
        const char* name;
        Bytes file;
        int channels;
        std::vector<int16_t> samples;
    } cases[] = {
        {"16-bit",
         Riff({Chunk("fmt ", kMono), Chunk("data", Pcm16({1000, -1000, 32767}))}),
         1,
         {1000, -1000, 32767}},
        {"8-bit, unsigned around 128",
         Riff({Chunk("fmt ", Fmt(1, 1, 8000, 8)), Chunk("data", {128, 0, 255})}),
         1,
         {0, -32768, 32512}},
        // Beyond full scale is clipped; NaN becomes silence.
        {"32-bit float",
         Riff({Chunk("fmt ", Fmt(3, 1, 8000, 32)), Chunk("data", floats)}),
         1,
         {16383, -32767, 0, 32767}},
        {"extensible, plain PCM",
         Riff({Chunk("fmt ", extensible), Chunk("data", Pcm16({1, 2, 3, 4}))}),
         2,
         {1, 2, 3, 4}},
        // An odd-sized chunk is padded to an even length before the next one.
        {"odd LIST chunk before the data",
         Riff({Chunk("fmt ", kMono), Chunk("LIST", {'I', 'N', 'F', 'O', 'x'}), Chunk("data", Pcm16({7}))}),
         1,
         {7}},
        // Half a stereo frame at the end is dropped.
        {"partial last frame",
         Riff({Chunk("fmt ", Fmt(1, 2, 8000, 16)), Chunk("data", Pcm16({1, 2, 3}))}),
         2,
         {1, 2}},
        // A file may end without the pad byte of its last, odd-sized chunk.
        {"missing final pad byte",
         Riff({Chunk("fmt ", kMono), Chunk("data", Pcm16({5})), Chunk("junk", {1}, 1)}),
         1,
         {5}},
    };
    for (const auto& c : cases) {
        DecodedSound sound;
        std::string error;
        ASSERT_TRUE(Decode(c.file, sound, error)) << c.name << ": " << error;
        EXPECT_EQ(sound.channels, c.channels) << c.name;
        EXPECT_EQ(sound.sampleRate, 8000) << c.name;
        EXPECT_EQ(sound.samples, c.samples) << c.name;
    }
}

TEST(WavDecoder, RefusesLengthsBeyondTheBytesPresentAndOtherDamageWithOneReason) {
    // Long enough for a plain format of 16 bytes but short of the 40 that the extensible tag calls
    // for.
    Bytes shortExtensible = Fmt(0xFFFE, 1, 8000, 16);
    shortExtensible.resize(26);
    // Eight bytes of header and four of samples. Placed behind the usual format chunk it ends at
    // byte 48, where the cut-off chunk header is reported.
    const Bytes data = Chunk("data", Pcm16({1, 2}));
    const struct {
        const char* name;
        Bytes file;
        const char* error;
    } cases[] = {
        // The file ends after 16 of the 40 bytes its format chunk claims.
        {"fmt claims more than present", Riff({Chunk("fmt ", Fmt(0xFFFE, 1, 8000, 16), 40)}),
         "the \"fmt \" chunk at byte 12 claims 40 bytes but only 16 are present"},
        {"data claims more than present", Riff({Chunk("fmt ", kMono), Chunk("data", Pcm16({1, 2}), 1000)}),
         "the \"data\" chunk at byte 36 claims 1000 bytes but only 4 are present"},
        {"chunk claims 4 GB", Riff({Chunk("fmt ", kMono), Chunk("LIST", {1, 2}, 0xFFFFFFFF), data}),
         "claims 4294967295 bytes"},
        {"RIFF claims more than present", Riff({Chunk("fmt ", kMono), data}, 5000), "the file is cut short"},
        {"chunk header cut short", Riff({Chunk("fmt ", kMono), data, Bytes{'L', 'I', 'S', 'T'}}),
         "a chunk header at byte 48 is cut short"},
        {"extensible format too short", Riff({Chunk("fmt ", shortExtensible), data}),
         "fewer than the 40 it needs"},
        {"format too short", Riff({Chunk("fmt ", Bytes(12, 0)), data}), "fewer than the 16 of a format"},
        {"two formats", Riff({Chunk("fmt ", kMono), Chunk("fmt ", kMono), data}), "a second fmt chunk"},
        {"no format", Riff({data}), "no fmt chunk"},
        {"no data", Riff({Chunk("fmt ", kMono)}), "no data chunk"},
        {"no channels", Riff({Chunk("fmt ", Fmt(1, 0, 8000, 16)), data}), "0 channels"},
        {"three channels", Riff({Chunk("fmt ", Fmt(1, 3, 8000, 16)), data}), "3 channels"},
        {"no sample rate", Riff({Chunk("fmt ", Fmt(1, 1, 0, 16)), data}), "a sample rate of 0 Hz"},
        {"absurd sample rate", Riff({Chunk("fmt ", Fmt(1, 1, 4000000000u, 16)), data}),
         "a sample rate of 4000000000 Hz"},
        {"24-bit", Riff({Chunk("fmt ", Fmt(1, 1, 8000, 24)), data}), "1/24 bits is not supported"},
        {"not RIFF", Bytes{'R', 'I', 'F', 'X', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}, "not a WAV file"},
        {"empty", Bytes{}, "not a WAV file"},
    };
    for (const auto& c : cases) {
        // A fresh result for each case, so that the check for empty samples speaks of this refusal
        // and not of an earlier one.
        DecodedSound sound;
        std::string error;
        EXPECT_FALSE(Decode(c.file, sound, error)) << c.name;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
        EXPECT_TRUE(sound.samples.empty()) << c.name;
    }
}

TEST(WavDecoder, AClipLongerThanTenMinutesIsRefusedWithOneError) {
    // 1000 Hz, 8-bit mono: one byte a sample, so ten minutes are 600000 bytes.
    const Bytes atLimit = Riff({Chunk("fmt ", Fmt(1, 1, 1000, 8)), Chunk("data", Bytes(600000, 128))});
    // A thousand bytes more are one second more, hence the 601 s in the message.
    const Bytes beyond = Riff({Chunk("fmt ", Fmt(1, 1, 1000, 8)), Chunk("data", Bytes(601000, 128))});
    DecodedSound sound;
    std::string error;
    EXPECT_TRUE(Decode(atLimit, sound, error)) << error;
    EXPECT_EQ(sound.samples.size(), 600000u);
    DecodedSound refused;
    EXPECT_FALSE(Decode(beyond, refused, error));
    EXPECT_EQ(error, "the sound lasts 601 s, longer than a clip may (10 minutes)");
}

TEST(SoundLimits, HoldBothTheLengthAndTheDecodedSize) {
    // 28800000 samples of two bytes. One frame more breaks the length limit while the size is
    // still far from its own, so the second check can only meet the length rule.
    constexpr uint64_t kTenMinutesAt48k = 600ull * 48000;
    EXPECT_EQ(engine::CheckSoundLimits(kTenMinutesAt48k, 1, 48000), "") << "57.6 MB fits";
    EXPECT_NE(engine::CheckSoundLimits(kTenMinutesAt48k + 1, 1, 48000).find("10 minutes"), std::string::npos);
    // In stereo the size binds first: six minutes at 48 kHz take 66 MB.
    EXPECT_EQ(engine::CheckSoundLimits(360ull * 48000, 2, 48000),
              "the sound decodes to 65 MB, more than a clip may (64 MB)");
}
