// PNG pictures through stb_image, which is compiled here, for PNG only (every other format is
// a decoder more for a hostile file to reach) and with its memory in a DecoderHeap.
#include "engine/render/PictureDecoder.h"

#include <array>
#include <climits>
#include <cstring>

#include "engine/base/DecoderHeap.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
// These three must be defined before the include below, and together, as stb_image rejects a
// partial set. They route its allocations to the DecoderHeap that DecodePng sets up around the
// load.
#define STBI_MALLOC(bytes) engine::DecoderHeap::Allocate(bytes)
#define STBI_REALLOC(block, bytes) engine::DecoderHeap::Reallocate(block, bytes)
#define STBI_FREE(block) engine::DecoderHeap::Free(block)
#include <stb/stb_image.h>

namespace engine {
namespace {

constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

uint32_t Read32Be(const uint8_t* p) {
    // The first byte is widened before its shift, since 0x80 or more shifted by 24 does not fit a
    // signed int. The caller must make sure that four bytes are there.
    return (static_cast<uint32_t>(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
}

const std::array<uint32_t, 256>& CrcTable() {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            // Eight steps of the bitwise CRC-32, low bit first. Entry 128 shifts down to 1 in
            // seven steps and the eighth turns it into 0xEDB88320.
            for (int b = 0; b < 8; ++b) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    return table;
}

// Every chunk from the signature to IEND: its length within the file and its checksum right.
bool CheckChunks(std::span<const uint8_t> d, std::string& error) {
    // Starts behind the signature. ReadHeader must have passed first: on fewer than 8 bytes the
    // subtraction below would wrap around.
    size_t at = 8;
    bool imageData = false;
    for (;;) {
        // A chunk takes at least 12 bytes: length, type and checksum at 4 each.
        if (d.size() - at < 12) {
            error = "the PNG file ends before its IEND chunk (at byte " + std::to_string(at) + ")";
            return false;
        }
        const uint32_t length = Read32Be(&d[at]);
        const std::string type(reinterpret_cast<const char*>(&d[at + 4]), 4);
        const std::string where = "the chunk at byte " + std::to_string(at);
        // Compared by subtraction, so a huge claimed length cannot overflow a sum. With 100 bytes
        // left, a chunk may claim up to 88.
        if (length > d.size() - at - 12) {
            error = where + " claims " + std::to_string(length) + " bytes but only " +
                    std::to_string(d.size() - at - 12) + " are present";
            return false;
        }
        // The checksum covers type and data but not the length field, and is stored right behind
        // the data.
        if (PngChunkCrc(d.subspan(at + 4, 4 + length)) != Read32Be(&d[at + 8 + length])) {
            error = where + " is damaged (its checksum does not match)";
            return false;
        }
        if (type == "IDAT") {
            // Encoders never write it, and stb_image would copy it from a null pointer.
            if (!imageData && length == 0) {
                error = where + " is an empty first IDAT chunk";
                return false;
            }
            imageData = true;
        }
        // The IHDR chunk at byte 8 with length 13 leads to the next chunk at 33. The length check
        // above keeps this within the file.
        at += 12 + length;
        if (type == "IEND") return true;
    }
}

struct Header {
    uint32_t width = 0;
    uint32_t height = 0;
    int bitDepth = 0;
    int colorType = 0;
};

// Works on the raw bytes before stb_image sees them, so the size limits apply before any picture
// memory is requested.
bool ReadHeader(std::span<const uint8_t> d, Header& h, std::string& error) {
    if (d.size() < 8 || std::memcmp(d.data(), kSignature, 8) != 0) {
        error = "not a PNG file (no PNG signature)";
        return false;
    }
    // The first chunk must be IHDR: length 13, type, then the fields.
    if (d.size() < 8 + 8 + 13 || Read32Be(&d[8]) != 13 || std::memcmp(&d[12], "IHDR", 4) != 0) {
        error = "the PNG file does not begin with a whole IHDR chunk";
        return false;
    }
    h.width = Read32Be(&d[16]);
    h.height = Read32Be(&d[20]);
    h.bitDepth = d[24];
    h.colorType = d[25];
    const uint32_t side = DecodedPicture::MAX_SIDE;
    if (h.width == 0 || h.height == 0 || h.width > side || h.height > side) {
        error = "a picture of " + std::to_string(h.width) + " x " + std::to_string(h.height) +
                " pixels; a side may have 1 to " + std::to_string(side);
        return false;
    }
    // Counted at four bytes a pixel, the form DecodePng returns, and in 64 bits so that the
    // product cannot wrap.
    if (uint64_t{h.width} * h.height * 4 > DecodedPicture::MAX_BYTES) {
        error = "a picture of " + std::to_string(h.width) + " x " + std::to_string(h.height) +
                " pixels, more than the " + std::to_string(DecodedPicture::MAX_BYTES >> 20) +
                " MB a picture may take";
        return false;
    }
    return true;
}

// What stb_image needs to hold at its peak: the compressed data gathered, the inflated rows
// (twice, while its buffer grows), and up to three whole pictures of 16-bit samples.
size_t WorkingMemory(const Header& h, size_t fileSize) {
    const uint64_t pixels = uint64_t{h.width} * h.height;
    // Assumes the widest row, four 16-bit samples a pixel plus one filter byte, whatever the file
    // really uses: a width of 100 gives 801 bytes. For 100 x 100 pixels and a file of 5000 bytes
    // the sum below is 5000 + 160200 + 240000 + 1048576 = 1453776.
    const uint64_t rowBytes = (uint64_t{h.width} * 4 * 16 + 7) / 8 + 1;
    return static_cast<size_t>(fileSize + 2 * rowBytes * h.height + 3 * pixels * 8 + (size_t{1} << 20));
}

}  // namespace

// The running value starts as all ones and is inverted at the end, as PNG requires, so an empty
// span gives 0.
uint32_t PngChunkCrc(std::span<const uint8_t> typeAndData) {
    const auto& table = CrcTable();
    uint32_t c = 0xFFFFFFFFu;
    for (uint8_t byte : typeAndData) c = table[(c ^ byte) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// Checks the header, then the chunks, and only then decodes. `out` is written only on success; on
// failure `error` says why.
bool DecodePng(std::span<const uint8_t> data, DecodedPicture& out, std::string& error) {
    Header header;
    if (!ReadHeader(data, header, error) || !CheckChunks(data, error)) return false;
    // stb_image takes the length as an int, so a larger size would not survive the cast.
    if (data.size() > static_cast<size_t>(INT_MAX)) {
        error = "the file is larger than 2 GB";
        return false;
    }
    // Must exist before the load and outlive `pixels`, whose memory comes from it. The budget
    // follows from the header's size, so damaged data cannot make the decoder take more.
    DecoderHeap heap(WorkingMemory(header, data.size()));
    int w = 0, h = 0, channels = 0;
    // The final 4 asks for RGBA whatever the file stores; `channels` receives the file's own
    // count.
    stbi_uc* pixels = stbi_load_from_memory(data.data(), static_cast<int>(data.size()), &w, &h, &channels, 4);
    if (!pixels) {
        // Asked first, because stb_image would report a refused allocation merely as running out
        // of memory.
        if (heap.refused()) {
            error = "the picture asks for more than the " + std::to_string(heap.budget() >> 20) +
                    " MB its size allows (damaged compressed data)";
        } else {
            const char* reason = stbi_failure_reason();
            error = std::string("a damaged PNG (") + (reason ? reason : "unknown") + ")";
        }
        return false;
    }
    if (w != static_cast<int>(header.width) || h != static_cast<int>(header.height)) {
        error = "the decoded picture does not have the size of its header";
        stbi_image_free(pixels);
        return false;
    }
    out.width = w;
    out.height = h;
    // Copied out because the decoder's block has to be freed before the heap goes. The cast makes
    // the product size_t rather than int.
    out.rgbaTopDown.assign(pixels, pixels + static_cast<size_t>(w) * h * 4);
    stbi_image_free(pixels);
    return true;
}

}  // namespace engine
