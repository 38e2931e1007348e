// Raw deflate (no zlib or gzip wrapper) for small texts the game hands to the player, such as a
// save code. Compressing is a small encoder of our own (fixed Huffman codes, greedy matches over
// the whole input, so its time grows with the square of the size): enough for a few hundred
// bytes, and the same in every build with nothing more to link. Inflating uses the decoder the
// PNG reader already links, with the output capped, so a hostile text cannot make it grow
// without bound.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace engine {

std::vector<uint8_t> Deflate(std::span<const uint8_t> data);
// Nothing when the data is not a sound deflate stream or inflates to more than `maxBytes`.
std::optional<std::vector<uint8_t>> Inflate(std::span<const uint8_t> data, size_t maxBytes);

}  // namespace engine
