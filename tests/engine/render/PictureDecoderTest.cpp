// The PNG reader on pictures made here, chunk by chunk: a good one decodes to its pixels, and
// damaged or hostile ones are refused with their reason before stb_image could be misled.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/render/PictureDecoder.h"

using engine::DecodedPicture;

namespace {

using Bytes = std::vector<uint8_t>;

void PutBe32(Bytes& b, uint32_t v) {
    for (int i = 3; i >= 0; --i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

Bytes Chunk(const char* type, const Bytes& data) {
    Bytes b;
    PutBe32(b, static_cast<uint32_t>(data.size()));
    Bytes typed(type, type + 4);
    typed.insert(typed.end(), data.begin(), data.end());
    b.insert(b.end(), typed.begin(), typed.end());
    PutBe32(b, engine::PngChunkCrc(typed));
    return b;
}

Bytes Ihdr(uint32_t width, uint32_t height, uint8_t colorType = 6) {
    Bytes b;
    PutBe32(b, width);
    PutBe32(b, height);
    b.insert(b.end(), {8, colorType, 0, 0, 0});
    return Chunk("IHDR", b);
}

uint32_t Adler32(const Bytes& data) {
    uint32_t a = 1, b = 0;
    for (uint8_t byte : data) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    return (b << 16) | a;
}

// zlib data in one stored (uncompressed) block.
Bytes Stored(const Bytes& raw) {
    Bytes z = {0x78,
               0x01,
               0x01,
               uint8_t(raw.size()),
               uint8_t(raw.size() >> 8),
               uint8_t(~raw.size()),
               uint8_t(~raw.size() >> 8)};
    z.insert(z.end(), raw.begin(), raw.end());
    PutBe32(z, Adler32(raw));
    return z;
}

// zlib data that inflates to `zeros` zero bytes from a few bytes each 258: a literal, then
// matches at distance 1, in deflate's fixed codes.
Bytes Bomb(size_t zeros) {
    Bytes z = {0x78, 0x01};
    uint32_t bits = 0;
    int count = 0;
    const auto put = [&](uint32_t value, int n) {  // LSB first
        bits |= value << count;
        count += n;
        while (count >= 8) {
            z.push_back(static_cast<uint8_t>(bits));
            bits >>= 8;
            count -= 8;
        }
    };
    const auto code = [&](uint32_t c, int n) {  // Huffman codes go MSB first
        for (int i = n - 1; i >= 0; --i) put((c >> i) & 1, 1);
    };
    put(1, 1);
    put(1, 2);      // last block, fixed codes
    code(0x30, 8);  // literal 0
    for (size_t left = zeros - 1; left >= 258; left -= 258) {
        code(0xC5, 8);  // length 258
        code(0, 5);     // distance 1
    }
    code(0, 7);  // end of block
    put(0, 7);
    PutBe32(z, 1);  // checksum (stb_image does not check it)
    return z;
}

Bytes Png(std::initializer_list<Bytes> chunks) {
    Bytes b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    for (const Bytes& c : chunks) b.insert(b.end(), c.begin(), c.end());
    return b;
}

// Two RGBA rows of two pixels, filter type 0.
const Bytes kRows = {0, 255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 0, 255, 255, 10, 20, 30, 40};
const Bytes kEnd = Chunk("IEND", {});

}  // namespace

TEST(PictureDecoder, DecodesAPngToRgbaRowsFromTheTop) {
    DecodedPicture picture;
    std::string error;
    ASSERT_TRUE(engine::DecodePng(Png({Ihdr(2, 2), Chunk("IDAT", Stored(kRows)), kEnd}), picture, error))
        << error;
    EXPECT_EQ(picture.width, 2);
    EXPECT_EQ(picture.height, 2);
    const Bytes pixels(kRows.begin() + 1, kRows.begin() + 9);
    EXPECT_EQ(Bytes(picture.rgbaTopDown.begin(), picture.rgbaTopDown.begin() + 8), pixels);
    EXPECT_EQ(picture.rgbaTopDown.back(), 40);
}

TEST(PictureDecoder, DamagedAndHostilePicturesAreRefusedWithTheirReason) {
    const Bytes good = Png({Ihdr(2, 2), Chunk("IDAT", Stored(kRows)), kEnd});
    const size_t idat = 8 + 25;  // the signature, then IHDR's 12 + 13 bytes
    const struct {
        const char* name;
        std::function<Bytes()> make;
        const char* error;
    } cases[] = {
        {"another format", [] { return Bytes{'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0}; },
         "not a PNG file"},
        {"no IHDR first",
         [] {
             return Png({Chunk("IDAT", Stored(kRows)), kEnd});
         },
         "does not begin with a whole IHDR"},
        {"no pixels",
         [] {
             return Png({Ihdr(0, 2), kEnd});
         },
         "a picture of 0 x 2 pixels; a side may have 1 to 8192"},
        {"too wide",
         [] {
             return Png({Ihdr(100000, 1), kEnd});
         },
         "a side may have 1 to 8192"},
        {"too many pixels",
         [] {
             return Png({Ihdr(8192, 8192), kEnd});
         },
         "more than the 64 MB a picture may take"},
        {"chunk claims more than present",
         [&] {
             Bytes b = good;
             b.resize(idat + 20);
             return b;
         },
         "the chunk at byte 33 claims 29 bytes but only 8 are present"},
        {"flipped bit",
         [&] {
             Bytes b = good;
             b[idat + 12] ^= 0x10;
             return b;
         },
         "the chunk at byte 33 is damaged (its checksum does not match)"},
        {"no IEND",
         [] {
             return Png({Ihdr(2, 2), Chunk("IDAT", Stored(kRows))});
         },
         "ends before its IEND chunk"},
        {"empty first IDAT",
         [] {
             return Png({Ihdr(2, 2), Chunk("IDAT", {}), Chunk("IDAT", Stored(kRows)), kEnd});
         },
         "the chunk at byte 33 is an empty first IDAT chunk"},
        {"damaged compressed data",
         [] {
             return Png({Ihdr(2, 2), Chunk("IDAT", {0x78, 0x01, 0xFF, 0xFF}), kEnd});
         },
         "a damaged PNG ("},
        // A 1 x 1 picture whose pixel data inflates to 16 MB from about 100 KB.
        {"inflates far beyond its size",
         [] {
             return Png({Ihdr(1, 1), Chunk("IDAT", Bomb(16 << 20)), kEnd});
         },
         "the picture asks for more than the 1 MB its size allows"},
    };
    for (const auto& c : cases) {
        DecodedPicture picture;
        std::string error;
        EXPECT_FALSE(engine::DecodePng(c.make(), picture, error)) << c.name;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
        EXPECT_TRUE(picture.rgbaTopDown.empty()) << c.name;
    }
}
