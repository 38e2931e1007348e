#include "engine/files/Deflate.h"

#include <algorithm>

// Only the declarations: stb_image is compiled in engine/render/PictureDecoder.cpp.
#include <stb/stb_image.h>

namespace engine {
namespace {

constexpr int kLengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                 31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr int kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr int kDistanceBase[30] = {1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
                                   193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr int kDistanceExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
constexpr size_t kWindow = 32768;
constexpr size_t kMinMatch = 3;
constexpr size_t kMaxMatch = 258;

class BitWriter {
public:
    // Extra bits and the block header go least significant bit first.
    void Bits(uint32_t value, int count) {
        for (int i = 0; i < count; ++i) Bit((value >> i) & 1u);
    }
    // Huffman codes go most significant bit first.
    void Code(uint32_t code, int length) {
        for (int i = length - 1; i >= 0; --i) Bit((code >> i) & 1u);
    }
    std::vector<uint8_t> Finish() {
        if (used_) bytes_.push_back(current_);
        return std::move(bytes_);
    }

private:
    void Bit(uint32_t bit) {
        current_ = static_cast<uint8_t>(current_ | (bit << used_));
        if (++used_ == 8) {
            bytes_.push_back(current_);
            current_ = 0;
            used_ = 0;
        }
    }
    std::vector<uint8_t> bytes_;
    uint8_t current_ = 0;
    int used_ = 0;
};

// The fixed literal/length code of a symbol 0..287.
void Symbol(BitWriter& out, int symbol) {
    if (symbol < 144)
        out.Code(0x30 + symbol, 8);
    else if (symbol < 256)
        out.Code(0x190 + (symbol - 144), 9);
    else if (symbol < 280)
        out.Code(symbol - 256, 7);
    else
        out.Code(0xC0 + (symbol - 280), 8);
}

void Match(BitWriter& out, size_t length, size_t distance) {
    int l = 28;
    while (kLengthBase[l] > static_cast<int>(length)) --l;
    Symbol(out, 257 + l);
    out.Bits(static_cast<uint32_t>(length - kLengthBase[l]), kLengthExtra[l]);
    int d = 29;
    while (kDistanceBase[d] > static_cast<int>(distance)) --d;
    out.Code(static_cast<uint32_t>(d), 5);
    out.Bits(static_cast<uint32_t>(distance - kDistanceBase[d]), kDistanceExtra[d]);
}

}  // namespace

std::vector<uint8_t> Deflate(std::span<const uint8_t> data) {
    BitWriter out;
    out.Bits(1, 1);  // the last block
    out.Bits(1, 2);  // of fixed codes
    size_t at = 0;
    while (at < data.size()) {
        size_t bestLength = 0, bestDistance = 0;
        const size_t from = at > kWindow ? at - kWindow : 0;
        const size_t most = std::min(kMaxMatch, data.size() - at);
        for (size_t start = from; start < at; ++start) {
            size_t length = 0;
            while (length < most && data[start + length] == data[at + length]) ++length;
            // The nearer of equal matches: a shorter distance costs fewer extra bits.
            if (length >= bestLength) {
                bestLength = length;
                bestDistance = at - start;
            }
        }
        if (bestLength >= kMinMatch) {
            Match(out, bestLength, bestDistance);
            at += bestLength;
        } else {
            Symbol(out, data[at]);
            ++at;
        }
    }
    Symbol(out, 256);
    return out.Finish();
}

std::optional<std::vector<uint8_t>> Inflate(std::span<const uint8_t> data, size_t maxBytes) {
    // The decoder reads a few bytes ahead of the bits it uses and gives up when a short stream
    // leaves it none; bits after the end of the last block are never used.
    std::vector<uint8_t> in(data.begin(), data.end());
    in.resize(in.size() + 4, 0);
    std::vector<uint8_t> out(maxBytes + 1);
    const int length = stbi_zlib_decode_noheader_buffer(reinterpret_cast<char*>(out.data()),
                                                        static_cast<int>(out.size()),
                                                        reinterpret_cast<const char*>(in.data()),
                                                        static_cast<int>(in.size()));
    if (length < 0 || static_cast<size_t>(length) > maxBytes) return std::nullopt;
    out.resize(static_cast<size_t>(length));
    return out;
}

}  // namespace engine
