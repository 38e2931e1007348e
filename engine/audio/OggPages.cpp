/*
 * Cuts a byte span into checked pages, then joins their segments into packets. ReadOggPages stops
 * at the first page that breaks a rule, and its pages only point into the input, which must
 * outlive them. ReadOggPackets copies the bytes out and relies on the lacing values of a page
 * adding up to its body size, which the first step has ensured.
 */
#include "engine/audio/OggPages.h"

#include <array>
#include <cstring>

namespace engine {
namespace {

constexpr size_t kCrcField = 22;

const std::array<uint32_t, 256>& CrcTable() {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t r = i << 24;
            // Shifts a byte through eight steps, highest bit first. For i = 1 the set bit reaches
            // the top after seven shifts, so the eighth leaves just the polynomial: t[1] is
            // 0x04C11DB7.
            for (int b = 0; b < 8; ++b) r = (r << 1) ^ ((r & 0x80000000u) ? 0x04C11DB7u : 0u);
            t[i] = r;
        }
        return t;
    }();
    return table;
}

uint32_t Read32(const uint8_t* p) {
    // Lowest byte first. The top byte is made unsigned before the shift, so it cannot run into the
    // sign bit of an int.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

std::string At(size_t offset) {
    return "the page at byte " + std::to_string(offset);
}

}  // namespace

uint32_t OggPageCrc(std::span<const uint8_t> page) {
    const auto& table = CrcTable();
    // Starts at 0 and is not inverted at the end, unlike the CRC-32 of zlib, so that function
    // cannot stand in for this one.
    uint32_t crc = 0;
    for (size_t i = 0; i < page.size(); ++i) {
        const uint8_t byte = (i >= kCrcField && i < kCrcField + 4) ? 0 : page[i];
        crc = (crc << 8) ^ table[((crc >> 24) ^ byte) & 0xFF];
    }
    return crc;
}

bool ReadOggPages(std::span<const uint8_t> d, std::vector<OggPage>& pages, std::string& error) {
    pages.clear();
    bool inPacket = false;  // the previous page ended inside a packet
    size_t at = 0;
    while (at < d.size()) {
        const size_t left = d.size() - at;
        // The length is tested first; after this check the fixed header offsets, up to 26, can be
        // read.
        if (left < OggPage::HEADER_BYTES || std::memcmp(&d[at], "OggS", 4) != 0) {
            error = left < 4 || std::memcmp(&d[at], "OggS", 4) != 0
                        ? "no Ogg page at byte " + std::to_string(at)
                        : At(at) + " is cut short in its header";
            return false;
        }
        if (d[at + 4] != 0) {
            error = At(at) + " has an unknown structure version " + std::to_string(d[at + 4]);
            return false;
        }
        OggPage page;
        page.offset = at;
        page.flags = d[at + 5];
        page.granule = uint64_t{Read32(&d[at + 6])} | (uint64_t{Read32(&d[at + 10])} << 32);
        page.serial = Read32(&d[at + 14]);
        const size_t segments = d[at + 26];
        if (left - OggPage::HEADER_BYTES < segments) {
            error = At(at) + " is cut short in its segment table";
            return false;
        }
        if (segments == 0) {
            // Legal but never written by encoders, and the decoder would read a stale length.
            error = At(at) + " is empty";
            return false;
        }
        page.lacing = d.subspan(at + OggPage::HEADER_BYTES, segments);
        size_t bodyBytes = 0;
        // At most 255 segments of 255 bytes, so a body has no more than 65025 bytes.
        for (uint8_t length : page.lacing) bodyBytes += length;
        const size_t bodyAt = at + OggPage::HEADER_BYTES + segments;
        if (d.size() - bodyAt < bodyBytes) {
            error = At(at) + " claims " + std::to_string(bodyBytes) + " bytes of data but only " +
                    std::to_string(d.size() - bodyAt) + " are present";
            return false;
        }
        page.body = d.subspan(bodyAt, bodyBytes);
        const std::span<const uint8_t> whole = d.subspan(at, OggPage::HEADER_BYTES + segments + bodyBytes);
        // Comes after the length checks because the checksum covers the whole page, whose end is
        // known only now.
        if (OggPageCrc(whole) != Read32(&d[at + kCrcField])) {
            error = At(at) + " is damaged (its checksum does not match)";
            return false;
        }
        if (!pages.empty() && page.serial != pages.front().serial) {
            error = At(at) + " belongs to a second stream; a clip is one stream";
            return false;
        }
        if (((page.flags & OggPage::CONTINUED) != 0) != inPacket) {
            error = At(at) + (inPacket ? " does not continue the packet the page before left open"
                                       : " claims to continue a packet that was complete");
            return false;
        }
        // A length of 255 means the packet goes on, so a page ending in 255 leaves it open for the
        // next. back() needs the check for zero segments above.
        inPacket = page.lacing.back() == 255;
        pages.push_back(page);
        at = whole.data() + whole.size() - d.data();
    }
    // Only empty input gets here, since the first round of the loop either fails or adds a page.
    if (pages.empty()) {
        error = "no Ogg pages";
        return false;
    }
    return true;
}

std::vector<std::vector<uint8_t>> ReadOggPackets(const std::vector<OggPage>& pages, size_t count) {
    std::vector<std::vector<uint8_t>> packets;
    std::vector<uint8_t> packet;
    for (const OggPage& page : pages) {
        size_t at = 0;
        for (uint8_t length : page.lacing) {
            packet.insert(packet.end(), page.body.begin() + at, page.body.begin() + at + length);
            at += length;
            // A shorter segment closes the packet, even one of 0 bytes: a packet of 510 bytes is
            // laced 255, 255, 0. `packet` lives outside the page loop, so it can grow across
            // pages.
            if (length < 255) {
                packets.push_back(std::move(packet));
                packet.clear();
                if (packets.size() == count) return packets;
            }
        }
    }
    // A packet still open at the end is dropped, so the caller may get fewer than `count`.
    return packets;
}

}  // namespace engine
