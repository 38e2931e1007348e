// The Ogg Vorbis reader on streams made from the packets of a clip of our own (Hum.ogg, a sine
// made with sox), some with headers that lie: each is refused with its reason before the
// decoder behind the checks could be led astray, and the untouched stream still decodes.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/audio/OggPages.h"
#include "engine/audio/SoundDecoding.h"
#include "tests/support/OggStreamWriter.h"

using engine::DecodedSound;
using engine::OggPage;

namespace {

using Bytes = std::vector<uint8_t>;

struct Stream {
    std::vector<Bytes> packets;
    std::vector<uint64_t> granules;  // of the pages on which packets end
    Bytes Write() const { return test::WriteOggStream(packets, granules); }
};

Stream Hum() {
    std::ifstream in(YANDREL_TEST_DATA_DIR "/content/audio/Hum.ogg", std::ios::binary);
    const Bytes file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<OggPage> pages;
    std::string error;
    EXPECT_TRUE(engine::ReadOggPages(file, pages, error)) << error;
    Stream s;
    s.packets = engine::ReadOggPackets(pages, 100000);
    for (const OggPage& page : pages) {
        if (page.lacing.back() != 255) s.granules.push_back(page.granule);
    }
    return s;
}

Bytes Le32(uint32_t v) {
    return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
}

Bytes Header(uint8_t type, std::initializer_list<Bytes> parts) {
    Bytes b = {type, 'v', 'o', 'r', 'b', 'i', 's'};
    for (const Bytes& p : parts) b.insert(b.end(), p.begin(), p.end());
    return b;
}

using BitPut = std::function<void(uint32_t value, int bits)>;

// A setup header with one codebook (one dimension, neither ordered nor sparse, no lookup) of
// these code lengths, and after it what `rest` writes (nothing by default: the codebooks are
// what is checked first).
Bytes SetupWithCodebook(const std::vector<uint32_t>& lengths,
                        const std::function<void(const BitPut&)>& rest = {}) {
    Bytes b = {5, 'v', 'o', 'r', 'b', 'i', 's'};
    uint32_t acc = 0;
    int count = 0;
    const auto put = [&](uint32_t value, int bits) {  // lowest bit first
        for (int i = 0; i < bits; ++i) {
            acc |= ((value >> i) & 1u) << count;
            if (++count == 8) b.push_back(static_cast<uint8_t>(acc)), acc = 0, count = 0;
        }
    };
    put(0, 8);  // one codebook
    put(0x564342, 24);
    put(1, 16);
    put(static_cast<uint32_t>(lengths.size()), 24);
    put(0, 2);
    for (uint32_t length : lengths) put(length - 1, 5);
    put(0, 4);
    if (rest) rest(put);
    put(0, 8);
    return b;
}

std::string Decode(const Bytes& file, DecodedSound& sound) {
    std::string error;
    return engine::DecodeVorbis(file, sound, error) ? std::string() : error;
}

// The offset of the last page of a written stream.
size_t LastPage(const Bytes& file) {
    std::vector<OggPage> pages;
    std::string error;
    engine::ReadOggPages(file, pages, error);
    return pages.back().offset;
}

}  // namespace

TEST(VorbisDecoder, TheSameClipWrittenAgainDecodesLikeTheOriginal) {
    DecodedSound sound;
    ASSERT_EQ(Decode(Hum().Write(), sound), "");
    EXPECT_EQ(sound.channels, 1);
    EXPECT_EQ(sound.sampleRate, 22050);
    EXPECT_EQ(sound.samples.size(), 11025u);
}

TEST(VorbisDecoder, ASmallFileThatClaimsAHugeLengthIsRefusedAtOnce) {
    // Identification header and a comment header whose vendor text claims 1.9 GB, padded to a
    // file of 293 bytes: stb_vorbis alone would allocate all of it and fill it byte by byte.
    Stream s = Hum();
    s.packets.resize(2);
    s.packets[1] = Header(3, {Le32(0x70000000), Bytes(196, 'x')});
    const Bytes file = s.Write();
    ASSERT_EQ(file.size(), 293u);
    DecodedSound sound;
    EXPECT_EQ(Decode(file, sound),
              "the comment header claims a vendor text of 1879048192 bytes in a packet of 207");
    EXPECT_TRUE(sound.samples.empty());
}

TEST(VorbisDecoder, HeadersThatLieAreRefusedWithTheirReason) {
    const Bytes comments = Header(3, {Le32(1), {'v'}, Le32(1), Le32(3), {'a', '=', 'b'}, {1}});
    // The first codebook's header sits on byte boundaries: count, sync, dimensions, entries.
    const auto hugeCodebook = [](Stream& s) {
        Bytes& setup = s.packets[2];
        setup[11] = 64;  // dimensions
        setup[12] = 0;
        setup[13] = 0;  // 2^20 entries
        setup[14] = 0;
        setup[15] = 0x10;
    };
    const struct {
        const char* name;
        std::function<void(Stream&)> change;
        const char* error;
    } cases[] = {
        // A count the decoder would allocate for (and, when that fails, walk a list it never made).
        {"comment count",
         [&](Stream& s) {
             s.packets[1] = Header(3, {Le32(1), {'v'}, Le32(0x20000000), {1}});
         },
         "the comment header claims 536870912 comments in a packet of 17 bytes"},
        {"comment length",
         [&](Stream& s) {
             s.packets[1] = Header(3, {Le32(1), {'v'}, Le32(1), Le32(0xFFFFFFF0), {1}});
         },
         "comment 0 claims 4294967280 bytes in a packet of 21"},
        {"vendor cut short",
         [&](Stream& s) {
             s.packets[1] = Header(3, {{1, 0}});
         },
         "ends before its vendor length"},
        {"codebook size", hugeCodebook,
         "codebook 0 has 1048576 entries of 64 dimensions, more than a stream may"},
        {"codebook sync", [&](Stream& s) { s.packets[2][8] ^= 0xFF; }, "codebook 0 lacks its sync pattern"},
        // Half, a quarter, an eighth and 2^-31 of the code space: a code with gaps, which the
        // decoder's search through a small book reads with a 31-bit mask it cannot form.
        {"incomplete code",
         [&](Stream& s) {
             s.packets[2] = SetupWithCodebook({1, 2, 3, 31});
         },
         "codebook 0 has code lengths that do not make a whole code"},
        {"single 31-bit code", [&](Stream& s) { s.packets[2] = SetupWithCodebook({31}); },
         "codebook 0 has code lengths that do not make a whole code"},
        // One time slot, one floor of no partitions, one residue, then a mapping of 16
        // submaps: allowed by the format, one more than the decoder's table holds.
        {"sixteen submaps",
         [&](Stream& s) {
             s.packets[2] = SetupWithCodebook({1, 1}, [](const BitPut& put) {
                 put(0, 6), put(0, 16);                                   // time domain
                 put(0, 6), put(1, 16), put(0, 5), put(0, 2), put(0, 4);  // floor 1
                 put(0, 6), put(0, 16), put(0, 24), put(0, 24), put(0, 24), put(0, 6), put(0, 8);
                 put(0, 3), put(0, 1);                          // residue 0
                 put(0, 6), put(0, 16), put(1, 1), put(15, 4);  // mapping
             });
         },
         "mapping 0 has 16 submaps"},
        {"not a comment header", [&](Stream& s) { s.packets[1][0] = 4; },
         "the second packet is not a Vorbis comment"},
        {"not a setup header", [&](Stream& s) { s.packets[2][1] = 'V'; },
         "the third packet is not a Vorbis setup"},
        {"no setup header", [&](Stream& s) { s.packets.resize(2), s.packets[1] = comments; },
         "the stream ends after 2 of its 3 header packets"},
        // Half an hour at 22050 Hz, claimed by the last page of a half-second clip.
        {"claimed length", [&](Stream& s) { s.granules.back() = 1800ull * 22050; },
         "the sound lasts 1800 s, longer than a clip may (10 minutes) by its last page"},
    };
    for (const auto& c : cases) {
        Stream s = Hum();
        c.change(s);
        DecodedSound sound;
        const std::string error = Decode(s.Write(), sound);
        EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
        EXPECT_TRUE(sound.samples.empty()) << c.name;
    }
}

TEST(VorbisDecoder, DamagedPagesAreRefusedWithTheirByteOffset) {
    const Bytes good = Hum().Write();
    const size_t last = LastPage(good);
    const std::string at = "the page at byte " + std::to_string(last);
    const struct {
        const char* name;
        std::function<void(Bytes&)> change;
        std::string error;
    } cases[] = {
        {"a flipped bit", [&](Bytes& f) { f[f.size() - 20] ^= 0x04; },
         at + " is damaged (its checksum does not match)"},
        {"cut short", [&](Bytes& f) { f.erase(f.end() - 10, f.end()); }, at + " claims"},
        {"cut in the header", [&](Bytes& f) { f.resize(last + 20); }, at + " is cut short in its header"},
        {"bytes after the last page",
         [&](Bytes& f) {
             f.insert(f.end(), {'j', 'u', 'n', 'k'});
         },
         "no Ogg page at byte " + std::to_string(good.size())},
        {"a second stream",
         [&](Bytes& f) {
             f[last + 14] ^= 1;  // serial number
             test::SealOggPage(f, last);
         },
         at + " belongs to a second stream"},
        {"a false continuation",
         [&](Bytes& f) {
             f[last + 5] |= OggPage::CONTINUED;
             test::SealOggPage(f, last);
         },
         at + " claims to continue a packet that was complete"},
    };
    for (const auto& c : cases) {
        Bytes file = good;
        c.change(file);
        DecodedSound sound;
        const std::string error = Decode(file, sound);
        EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
    }
}
