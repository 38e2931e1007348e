// libFuzzer target for the Ogg Vorbis reader (stb_vorbis under our checks): any bytes give a
// clip within the limits or an error, never a crash, a leak or memory beyond the budget.
//
// Each input is decoded twice. First as it is, with the right checksum written into every page
// found, so the page checks meet any framing. Random damage is refused by the checksums, and
// most framing mistakes by the page checks, so then the input's packets (gathered leniently)
// are written again as a well-framed stream, with the input's granule positions: that is a
// hostile file made on purpose, and it reaches the headers and the decoder behind them.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "engine/audio/OggPages.h"
#include "tests/fuzz/sound_fuzzer_checks.h"
#include "tests/support/OggStreamWriter.h"

namespace {

using engine::OggPage;

void WriteChecksums(std::vector<uint8_t>& d) {
    size_t at = 0;
    while (at + OggPage::HEADER_BYTES <= d.size() && std::memcmp(&d[at], "OggS", 4) == 0) {
        const size_t segments = d[at + 26];
        size_t length = OggPage::HEADER_BYTES + segments;
        if (at + length > d.size()) return;
        for (size_t i = 0; i < segments; ++i) length += d[at + OggPage::HEADER_BYTES + i];
        if (at + length > d.size()) return;
        const uint32_t crc = engine::OggPageCrc(std::span(d).subspan(at, length));
        for (int i = 0; i < 4; ++i) d[at + 22 + i] = static_cast<uint8_t>(crc >> (8 * i));
        at += length;
    }
}

// Packets and granule positions of whatever pages can be made out, the last ones cut short.
void GatherPackets(std::span<const uint8_t> d, std::vector<std::vector<uint8_t>>& packets,
                   std::vector<uint64_t>& granules) {
    std::vector<uint8_t> packet;
    size_t at = 0;
    while (at + OggPage::HEADER_BYTES <= d.size()) {
        uint64_t granule = 0;
        std::memcpy(&granule, &d[at + 6], 8);
        granules.push_back(granule);
        const size_t segments = d[at + 26];
        size_t body = at + OggPage::HEADER_BYTES + segments;
        for (size_t i = 0; i < segments && at + OggPage::HEADER_BYTES + i < d.size(); ++i) {
            const size_t length = d[at + OggPage::HEADER_BYTES + i];
            for (size_t b = 0; b < length && body < d.size(); ++b) packet.push_back(d[body++]);
            if (length < 255) packets.push_back(std::move(packet)), packet.clear();
        }
        at = body;
    }
    if (!packet.empty()) packets.push_back(std::move(packet));
}

void Decode(const std::vector<uint8_t>& bytes) {
    engine::DecodedSound sound;
    std::string error;
    const bool ok = engine::DecodeVorbis(bytes, sound, error);
    CheckDecodedSound(ok, sound, error);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> bytes(data, data + size);
    WriteChecksums(bytes);
    Decode(bytes);

    std::vector<std::vector<uint8_t>> packets;
    std::vector<uint64_t> granules;
    GatherPackets(std::span(data, size), packets, granules);
    if (!packets.empty()) Decode(test::WriteOggStream(packets, granules));
    return 0;
}
