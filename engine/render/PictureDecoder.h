// Decoding PNG files into RGBA8 pictures. The bytes come from outside (content folders a
// player can edit), so the file is checked before anything is decoded: only PNG, every chunk
// whole and with its right checksum up to IEND (random damage is found here, with the chunk's
// byte offset), at most MAX_SIDE pixels a side and MAX_BYTES of pixels; and the decoder's
// working memory is held under a budget that follows from the header (a small file that
// inflates to gigabytes is refused). Plain functions without engine state, so the fuzzer can
// call them directly.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {

struct DecodedPicture {
    static constexpr int MAX_SIDE = 8192;
    static constexpr size_t MAX_BYTES = size_t{64} << 20;  // of RGBA8 pixels

    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgbaTopDown;  // rows from the top, 4 bytes a pixel
};

// False with `error` set when the data is not a PNG, is damaged or is too large.
bool DecodePng(std::span<const uint8_t> data, DecodedPicture& out, std::string& error);

// The checksum a chunk carries: the CRC-32 of its type and data.
uint32_t PngChunkCrc(std::span<const uint8_t> typeAndData);

}  // namespace engine
