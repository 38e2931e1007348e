// The page layer of an Ogg file, read before any Vorbis decoding: a file must be one logical
// stream of whole pages (capture pattern, version 0, segment table and body present, page CRC
// right, one serial number, continued packets flagged as such). Random damage fails the CRC
// here with the page's byte offset, so only a deliberately made file reaches the decoder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {

struct OggPage {
    static constexpr size_t HEADER_BYTES = 27;
    static constexpr uint8_t CONTINUED = 1;
    static constexpr uint8_t FIRST = 2;
    static constexpr uint8_t LAST = 4;
    static constexpr uint64_t NO_GRANULE = ~uint64_t{0};

    size_t offset = 0;  // of the capture pattern in the file
    uint8_t flags = 0;
    uint64_t granule = NO_GRANULE;
    uint32_t serial = 0;
    std::span<const uint8_t> lacing;  // one length per segment
    std::span<const uint8_t> body;
};

// False with `error` (naming the byte offset) unless all of `data` is such pages.
bool ReadOggPages(std::span<const uint8_t> data, std::vector<OggPage>& pages, std::string& error);

// Up to the first `count` whole packets, gathered across segments and pages.
std::vector<std::vector<uint8_t>> ReadOggPackets(const std::vector<OggPage>& pages, size_t count);

// The CRC of a whole page (header, segment table, body) as its CRC field holds it: the field
// itself counts as zero.
uint32_t OggPageCrc(std::span<const uint8_t> page);

}  // namespace engine
