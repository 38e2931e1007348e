// The small deflate encoder against the decoder the PNG reader links: whatever it writes reads
// back, across literals of both code lengths, the longest matches and far distances; and the
// decoder's cap holds.
#include "engine/files/Deflate.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace engine {
namespace {

std::vector<uint8_t> Pattern(size_t size, uint32_t seed, size_t period) {
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i) {
        if (period && i >= period && (i / 97) % 2) {
            bytes[i] = bytes[i - period];  // a stretch repeated from `period` back
        } else {
            seed = seed * 1103515245u + 12345u;
            bytes[i] = static_cast<uint8_t>(seed >> 16);
        }
    }
    return bytes;
}

TEST(Deflate, WhatTheEncoderWritesInflatesBackExactly) {
    std::vector<uint8_t> everyByte(256);
    for (int i = 0; i < 256; ++i) everyByte[i] = static_cast<uint8_t>(i);
    const struct {
        const char* what;
        std::vector<uint8_t> data;
    } cases[] = {
        {"nothing", {}},
        {"one byte", {200}},
        {"every byte value once", everyByte},
        {"one byte many times (the longest matches)", std::vector<uint8_t>(5000, 7)},
        {"noise with stretches repeated from near", Pattern(3000, 1, 40)},
        {"noise with stretches repeated from far", Pattern(24000, 2, 20000)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<uint8_t> packed = Deflate(c.data);
        const std::optional<std::vector<uint8_t>> back = Inflate(packed, c.data.size());
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(*back, c.data);
    }
    EXPECT_LT(Deflate(std::vector<uint8_t>(5000, 7)).size(), 100u) << "repeats are matched";
}

TEST(Deflate, AStreamBeyondTheCapOrNotDeflateIsRefused) {
    const std::vector<uint8_t> packed = Deflate(std::vector<uint8_t>(1000, 1));
    EXPECT_FALSE(Inflate(packed, 999).has_value());
    EXPECT_TRUE(Inflate(packed, 1000).has_value());
    // Block type 3 does not exist.
    EXPECT_FALSE(Inflate(std::vector<uint8_t>{0x07, 0x00}, 100).has_value());
}

}  // namespace
}  // namespace engine
