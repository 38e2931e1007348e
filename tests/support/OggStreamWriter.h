// Writes packets as a well-framed Ogg stream (like an encoder: the first packet alone on the
// first page, the next two headers on pages of their own, then as many packets as fit a page;
// each page with its checksum), for tests and the fuzzer that make
// streams with headers of their own. Header-only, so the fuzzer needs no further source.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/audio/OggPages.h"

namespace test {

inline void PutOgg32(std::vector<uint8_t>& d, uint32_t v) {
    for (int i = 0; i < 4; ++i) d.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Writes the right checksum into the page that starts at `start` and runs to the end of `out`.
inline void SealOggPage(std::vector<uint8_t>& out, size_t start) {
    const uint32_t crc = engine::OggPageCrc(std::span(out).subspan(start));
    for (int i = 0; i < 4; ++i) out[start + 22 + i] = static_cast<uint8_t>(crc >> (8 * i));
}

inline void WriteOggPage(std::vector<uint8_t>& out, uint8_t flags, uint64_t granule, uint32_t sequence,
                         const std::vector<uint8_t>& lacing, const std::vector<uint8_t>& body) {
    const size_t start = out.size();
    out.insert(out.end(), {'O', 'g', 'g', 'S', 0, flags});
    PutOgg32(out, static_cast<uint32_t>(granule));
    PutOgg32(out, static_cast<uint32_t>(granule >> 32));
    PutOgg32(out, 0x59414E44);  // serial
    PutOgg32(out, sequence);
    PutOgg32(out, 0);  // checksum
    out.push_back(static_cast<uint8_t>(lacing.size()));
    out.insert(out.end(), lacing.begin(), lacing.end());
    out.insert(out.end(), body.begin(), body.end());
    SealOggPage(out, start);
}

// `granules[i]` goes to the i-th page on which a packet ends (missing ones: no position).
inline std::vector<uint8_t> WriteOggStream(const std::vector<std::vector<uint8_t>>& packets,
                                           const std::vector<uint64_t>& granules) {
    using engine::OggPage;
    std::vector<uint8_t> out, lacing, body;
    uint32_t sequence = 0;
    bool continued = false;
    size_t page = 0;
    const auto flush = [&](bool last) {
        const uint8_t flags = (sequence == 0 ? OggPage::FIRST : 0) | (continued ? OggPage::CONTINUED : 0) |
                              (last ? OggPage::LAST : 0);
        const bool packetEnds = lacing.back() != 255;
        const uint64_t granule = packetEnds && page < granules.size() ? granules[page] : OggPage::NO_GRANULE;
        WriteOggPage(out, flags, granule, sequence++, lacing, body);
        continued = !packetEnds;
        if (packetEnds) ++page;
        lacing.clear();
        body.clear();
    };
    for (size_t p = 0; p < packets.size(); ++p) {
        const std::vector<uint8_t>& packet = packets[p];
        size_t at = 0;
        for (;;) {
            const size_t length = std::min<size_t>(255, packet.size() - at);
            lacing.push_back(static_cast<uint8_t>(length));
            body.insert(body.end(), packet.begin() + at, packet.begin() + at + length);
            at += length;
            const bool done = length < 255;
            if (lacing.size() == 255 || (done && (p == 0 || p == 2))) flush(done && p + 1 == packets.size());
            if (done) break;
        }
    }
    if (!lacing.empty()) flush(true);
    return out;
}

}  // namespace test
