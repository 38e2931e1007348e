// libFuzzer target for the PNG reader (stb_image under our checks): any bytes give a picture
// within the limits or an error, never a crash, a leak or memory beyond the budget. Before
// decoding, the target writes the right checksum into every chunk it can find: random damage
// is refused by the checksums anyway, so this is how the fuzzer plays a hostile file made on
// purpose and reaches the decoder behind them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "engine/render/PictureDecoder.h"

using engine::DecodedPicture;

namespace {

uint32_t Read32Be(const uint8_t* p) {
    return (static_cast<uint32_t>(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
}

void WriteChecksums(std::vector<uint8_t>& d) {
    for (size_t at = 8; at + 12 <= d.size();) {
        const uint32_t length = Read32Be(&d[at]);
        if (length > d.size() - at - 12) return;
        const uint32_t crc = engine::PngChunkCrc(std::span(d).subspan(at + 4, 4 + length));
        for (int i = 0; i < 4; ++i) d[at + 8 + length + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
        at += 12 + length;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> bytes(data, data + size);
    WriteChecksums(bytes);
    DecodedPicture picture;
    std::string error;
    if (!engine::DecodePng(bytes, picture, error)) {
        if (error.empty()) std::abort();
        return 0;
    }
    if (picture.width < 1 || picture.height < 1) std::abort();
    if (picture.width > DecodedPicture::MAX_SIDE || picture.height > DecodedPicture::MAX_SIDE) std::abort();
    if (picture.rgbaTopDown.size() != static_cast<size_t>(picture.width) * picture.height * 4) std::abort();
    return 0;
}
