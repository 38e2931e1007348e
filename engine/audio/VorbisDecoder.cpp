// The Ogg Vorbis reader. stb_vorbis decodes, but it trusts what a stream's headers say, so
// they are read here first:
//   - the page layer (OggPages.h): whole pages with right checksums, one stream;
//   - the comment header: every length must fit in the packet (stb allocates what they say
//     and, when an allocation fails half-way, walks a list it never filled);
//   - the codebooks of the setup header: the sizes libvorbis accepts (the bits for a book's
//     dimensions and entries together at most 24), since stb multiplies them in an int, and
//     only whole codes, as libvorbis requires;
//   - the mappings: at most 15 submaps, the size of stb's table (the format allows 16);
//   - the last page's granule position: a claim beyond the clip limits is refused at once.
// Then stb's pull API opens the stream from memory (its error code checked) and decodes frame
// by frame while the total is held under the clip limits. Its memory lives in a DecoderHeap,
// which also frees what a failing open leaves behind.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <memory>

#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

#include "engine/audio/OggPages.h"
#include "engine/audio/SoundDecoding.h"
#include "engine/base/DecoderHeap.h"

namespace engine {
namespace {

// Codebooks and buffers of ordinary streams take well under a megabyte.
constexpr size_t kWorkingMemory = size_t{32} << 20;
// Encoders write setup headers of a few kilobytes; comments may carry a small picture.
constexpr size_t kMaxSetupBytes = size_t{1} << 20;
constexpr size_t kMaxCommentBytes = size_t{2} << 20;

bool IsHeader(const std::vector<uint8_t>& packet, uint8_t type) {
    return packet.size() >= 7 && packet[0] == type && std::memcmp(&packet[1], "vorbis", 6) == 0;
}

// Reads the comment header's lengths the way the decoder will: vendor, count, then each
// comment; all must fit in the packet.
bool CheckComments(const std::vector<uint8_t>& packet, std::string& error) {
    if (!IsHeader(packet, 3)) {
        error = "the second packet is not a Vorbis comment header";
        return false;
    }
    if (packet.size() > kMaxCommentBytes) {
        error = "the comment header has " + std::to_string(packet.size()) + " bytes, more than " +
                std::to_string(kMaxCommentBytes >> 20) + " MB";
        return false;
    }
    size_t at = 7;
    const auto length = [&](const char* what, uint32_t& value) {
        if (packet.size() - at < 4) {
            error = std::string("the comment header ends before its ") + what;
            return false;
        }
        value = packet[at] | (packet[at + 1] << 8) | (packet[at + 2] << 16) |
                (static_cast<uint32_t>(packet[at + 3]) << 24);
        at += 4;
        return true;
    };
    uint32_t vendor = 0, count = 0;
    if (!length("vendor length", vendor)) return false;
    if (vendor > packet.size() - at) {
        error = "the comment header claims a vendor text of " + std::to_string(vendor) +
                " bytes in a packet of " + std::to_string(packet.size());
        return false;
    }
    at += vendor;
    if (!length("comment count", count)) return false;
    if (count > (packet.size() - at) / 4) {
        error = "the comment header claims " + std::to_string(count) + " comments in a packet of " +
                std::to_string(packet.size()) + " bytes";
        return false;
    }
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t bytes = 0;
        if (!length("comment length", bytes)) return false;
        if (bytes > packet.size() - at) {
            error = "comment " + std::to_string(i) + " claims " + std::to_string(bytes) +
                    " bytes in a packet of " + std::to_string(packet.size());
            return false;
        }
        at += bytes;
    }
    return true;
}

// Vorbis packs fields from the lowest bit of each byte up.
class BitReader {
public:
    explicit BitReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}
    bool Read(int count, uint32_t& value) {
        if (static_cast<uint64_t>(count) > uint64_t{bytes_.size()} * 8 - bit_) return false;
        value = 0;
        for (int i = 0; i < count; ++i, ++bit_)
            value |= uint32_t{(bytes_[bit_ >> 3] >> (bit_ & 7)) & 1u} << i;
        return true;
    }
    bool Skip(uint64_t count) {
        if (count > uint64_t{bytes_.size()} * 8 - bit_) return false;
        bit_ += count;
        return true;
    }

private:
    std::span<const uint8_t> bytes_;
    uint64_t bit_ = 0;
};

// Bits needed for n (0 for 0).
int BitLength(uint32_t n) {
    int bits = 0;
    while (n) {
        ++bits;
        n >>= 1;
    }
    return bits;
}

// How many values a lookup-1 book stores: in principle the greatest r with r^dimensions <=
// entries. What counts is the number the decoder arrives at, since its reading goes on from
// there, so this follows its float arithmetic step by step as StbVorbis.cpp compiles it (C++:
// log, exp and floor of a float are float, pow of a float and an int is double); where that
// arithmetic would leave the range of an int (whose conversion is then undefined) the book is
// refused instead.
bool Lookup1Values(uint32_t entries, uint32_t dimensions, uint32_t& values) {
    const auto toInt = [](double v, int& out) {
        if (!(v >= static_cast<double>(INT_MIN) && v < 2147483648.0)) return false;
        out = static_cast<int>(v);
        return true;
    };
    const double e = static_cast<double>(entries);
    const float logEntries = std::log(static_cast<float>(entries));
    const int dim = static_cast<int>(dimensions);
    int r = 0, p = 0;
    if (!toInt(std::floor(std::exp(logEntries / static_cast<float>(dim))), r)) return false;
    if (!toInt(std::floor(std::pow(static_cast<float>(r) + 1, dim)), p)) return false;
    if (p <= static_cast<int64_t>(entries)) ++r;
    if (std::pow(static_cast<float>(r) + 1, dim) <= e) return false;
    if (!toInt(std::floor(std::pow(static_cast<float>(r), dim)), p)) return false;
    if (p > static_cast<int64_t>(entries) || r <= 0) return false;
    values = static_cast<uint32_t>(r);
    return true;
}

// Walks the rest of the setup header (time domain, floors, residues) to its mappings and
// refuses a mapping of 16 submaps: the format allows 16, but stb_vorbis keeps room for 15 and
// would write past its table and then pick a residue nobody checked. What this walk cannot
// follow (a header cut short, an unknown floor or residue type) is left to the decoder, which
// refuses it itself.
bool CheckSubmapCounts(BitReader& bits, uint32_t channels, std::string& error) {
    uint32_t count = 0, value = 0;
    const auto skip = [&](int n) { return bits.Read(n, value); };
    if (!bits.Read(6, count)) return true;
    for (uint32_t i = 0; i <= count; ++i)
        if (!skip(16)) return true;
    if (!bits.Read(6, count)) return true;
    for (uint32_t floor = 0; floor <= count; ++floor) {
        uint32_t type = 0;
        if (!bits.Read(16, type) || type != 1) return true;
        uint32_t partitions = 0;
        if (!bits.Read(5, partitions)) return true;
        uint32_t classOf[32] = {}, dimensions[16] = {};
        int maxClass = -1;
        for (uint32_t p = 0; p < partitions; ++p) {
            if (!bits.Read(4, classOf[p])) return true;
            maxClass = std::max(maxClass, static_cast<int>(classOf[p]));
        }
        for (int c = 0; c <= maxClass; ++c) {
            uint32_t subclasses = 0;
            if (!bits.Read(3, dimensions[c]) || !bits.Read(2, subclasses)) return true;
            ++dimensions[c];
            if (subclasses && !skip(8)) return true;
            for (uint32_t j = 0; j < (1u << subclasses); ++j)
                if (!skip(8)) return true;
        }
        uint32_t rangeBits = 0;
        if (!skip(2) || !bits.Read(4, rangeBits)) return true;
        for (uint32_t p = 0; p < partitions; ++p)
            for (uint32_t j = 0; j < dimensions[classOf[p]]; ++j)
                if (!bits.Read(static_cast<int>(rangeBits), value)) return true;
    }
    if (!bits.Read(6, count)) return true;
    for (uint32_t residue = 0; residue <= count; ++residue) {
        uint32_t type = 0, classifications = 0;
        if (!bits.Read(16, type) || type > 2) return true;
        if (!skip(24) || !skip(24) || !skip(24) || !bits.Read(6, classifications) || !skip(8)) return true;
        std::vector<uint32_t> cascade(classifications + 1);
        for (uint32_t& c : cascade) {
            uint32_t low = 0, more = 0, high = 0;
            if (!bits.Read(3, low) || !bits.Read(1, more) || (more && !bits.Read(5, high))) return true;
            c = high * 8 + low;
        }
        for (uint32_t c : cascade)
            for (int j = 0; j < 8; ++j)
                if ((c >> j) & 1 && !skip(8)) return true;
    }
    if (!bits.Read(6, count)) return true;
    const int channelBits = BitLength(channels - 1);
    for (uint32_t mapping = 0; mapping <= count; ++mapping) {
        uint32_t type = 0, several = 0, submaps = 1, coupled = 0;
        if (!bits.Read(16, type) || type != 0 || !bits.Read(1, several)) return true;
        if (several) {
            if (!bits.Read(4, submaps)) return true;
            ++submaps;
        }
        if (submaps > 15) {
            error = "mapping " + std::to_string(mapping) + " has 16 submaps, more than the decoder can hold";
            return false;
        }
        if (!bits.Read(1, coupled)) return true;
        if (coupled) {
            uint32_t steps = 0;
            if (!bits.Read(8, steps)) return true;
            for (uint32_t k = 0; k <= steps; ++k)
                if (!bits.Read(channelBits, value) || !bits.Read(channelBits, value)) return true;
        }
        if (!skip(2)) return true;
        if (submaps > 1)
            for (uint32_t c = 0; c < channels; ++c)
                if (!skip(4)) return true;
        for (uint32_t j = 0; j < submaps; ++j)
            if (!skip(8) || !skip(8) || !skip(8)) return true;
    }
    return true;
}

// Walks the codebooks at the start of the setup header as the decoder will, refusing sizes
// that libvorbis would refuse too.
bool CheckCodebooks(const std::vector<uint8_t>& packet, uint32_t channels, std::string& error) {
    if (!IsHeader(packet, 5)) {
        error = "the third packet is not a Vorbis setup header";
        return false;
    }
    if (packet.size() > kMaxSetupBytes) {
        error = "the setup header has " + std::to_string(packet.size()) + " bytes, more than " +
                std::to_string(kMaxSetupBytes >> 20) + " MB";
        return false;
    }
    BitReader bits(std::span<const uint8_t>(packet).subspan(7));
    uint32_t books = 0;
    if (!bits.Read(8, books)) {
        error = "the setup header ends before its codebooks";
        return false;
    }
    const auto cut = [&](uint32_t book) {
        error = "the setup header ends inside codebook " + std::to_string(book);
        return false;
    };
    for (uint32_t book = 0; book <= books; ++book) {
        uint32_t sync = 0, dimensions = 0, entries = 0, ordered = 0;
        if (!bits.Read(24, sync) || !bits.Read(16, dimensions) || !bits.Read(24, entries) ||
            !bits.Read(1, ordered))
            return cut(book);
        if (sync != 0x564342) {
            error = "codebook " + std::to_string(book) + " lacks its sync pattern";
            return false;
        }
        if ((dimensions == 0 && entries != 0) || BitLength(dimensions) + BitLength(entries) > 24) {
            error = "codebook " + std::to_string(book) + " has " + std::to_string(entries) + " entries of " +
                    std::to_string(dimensions) + " dimensions, more than a stream may";
            return false;
        }
        // The codes' share of the code space (2^-length each, counted in units of 2^-32).
        uint64_t space = 0, codes = 0;
        uint32_t longest = 0;
        const auto code = [&](uint32_t length, uint64_t count) {
            space += count << (32 - length);
            codes += count;
            longest = std::max(longest, length);
        };
        if (ordered) {
            uint32_t length = 0;
            if (!bits.Read(5, length)) return cut(book);
            ++length;
            for (uint32_t entry = 0; entry < entries; ++length) {
                uint32_t run = 0;
                if (!bits.Read(BitLength(entries - entry), run)) return cut(book);
                if (length >= 32 || run > entries - entry) {
                    error = "codebook " + std::to_string(book) + " has invalid code lengths";
                    return false;
                }
                code(length, run);
                entry += run;
            }
        } else {
            uint32_t sparse = 0;
            if (!bits.Read(1, sparse)) return cut(book);
            for (uint32_t entry = 0; entry < entries; ++entry) {
                uint32_t present = 1, length = 0;
                if (sparse && !bits.Read(1, present)) return cut(book);
                if (present && !bits.Read(5, length)) return cut(book);
                if (present && length == 31) {
                    error = "codebook " + std::to_string(book) + " has a code of 32 bits";
                    return false;
                }
                if (present) code(length + 1, 1);
            }
        }
        // Like libvorbis, only whole codes (the lengths fill the code space exactly) or a single
        // entry; and the decoder's search through a small book cannot take a 31-bit code.
        if ((codes > 1 && space != uint64_t{1} << 32) || (entries <= 8 && longest >= 31)) {
            error = "codebook " + std::to_string(book) + " has code lengths that do not make a whole code";
            return false;
        }
        uint32_t lookup = 0;
        if (!bits.Read(4, lookup)) return cut(book);
        if (lookup > 2) {
            error =
                "codebook " + std::to_string(book) + " has an unknown lookup type " + std::to_string(lookup);
            return false;
        }
        if (lookup == 0) continue;
        uint32_t valueBits = 0;
        if (!bits.Skip(64) || !bits.Read(4, valueBits) || !bits.Skip(1)) return cut(book);
        uint32_t values = entries * dimensions;  // below 2^24, as checked above
        if (lookup == 1 && !Lookup1Values(entries, dimensions, values)) {
            error = "codebook " + std::to_string(book) + " has a lookup table the decoder cannot size";
            return false;
        }
        if (!bits.Skip(uint64_t{values} * (valueBits + 1))) return cut(book);
    }
    return CheckSubmapCounts(bits, channels, error);
}

// The stream's headers as far as stb_vorbis trusts them, and the length the last page claims.
bool CheckStream(std::span<const uint8_t> data, uint64_t& claimedFrames, std::string& error) {
    std::vector<OggPage> pages;
    if (!ReadOggPages(data, pages, error)) return false;
    const std::vector<std::vector<uint8_t>> headers = ReadOggPackets(pages, 3);
    const auto missing = [&] {
        error = "the stream ends after " + std::to_string(headers.size()) + " of its 3 header packets";
        return false;
    };
    if (headers.empty()) return missing();
    if (!IsHeader(headers[0], 1)) {
        error = "the first packet is not a Vorbis identification header";
        return false;
    }
    if (headers.size() < 2) return missing();
    if (!CheckComments(headers[1], error)) return false;
    if (headers.size() < 3) return missing();
    // The identification header gives the channel count at byte 11 (checked by the decoder;
    // the walk needs it only to step over the coupling of a mapping).
    const uint32_t channels = headers[0].size() > 11 ? std::max<uint32_t>(headers[0][11], 1) : 1;
    if (!CheckCodebooks(headers[2], channels, error)) return false;
    claimedFrames = 0;
    for (auto page = pages.rbegin(); page != pages.rend(); ++page) {
        if (page->granule != OggPage::NO_GRANULE) {
            claimedFrames = page->granule;
            break;
        }
    }
    return true;
}

const char* VorbisErrorName(int code) {
    switch (code) {
        case VORBIS_outofmem:
            return "out of memory";
        case VORBIS_feature_not_supported:
            return "floor type 0 is not supported";
        case VORBIS_too_many_channels:
            return "too many channels";
        case VORBIS_unexpected_eof:
            return "the stream is cut short";
        case VORBIS_invalid_setup:
            return "invalid setup header";
        case VORBIS_invalid_stream:
            return "invalid stream";
        case VORBIS_missing_capture_pattern:
            return "missing page capture pattern";
        case VORBIS_invalid_stream_structure_version:
            return "unknown page structure version";
        case VORBIS_continued_packet_flag_invalid:
            return "invalid continued-packet flag";
        case VORBIS_incorrect_stream_serial_number:
            return "wrong stream serial number";
        case VORBIS_invalid_first_page:
            return "invalid first page";
        case VORBIS_bad_packet_type:
            return "bad packet type";
        case VORBIS_cant_find_last_page:
            return "cannot find the last page";
        case VORBIS_seek_failed:
            return "seek failed";
        case VORBIS_ogg_skeleton_not_supported:
            return "Ogg Skeleton streams are not supported";
        default:
            return "unknown error";
    }
}

std::string Describe(int code, const DecoderHeap& heap) {
    if (heap.refused()) {
        return "the stream asks for more than the " + std::to_string(heap.budget() >> 20) +
               " MB a decoder may use (a damaged or hostile header)";
    }
    return std::string(VorbisErrorName(code)) + " (stb_vorbis error " + std::to_string(code) + ")";
}

struct Closer {
    void operator()(stb_vorbis* v) const { stb_vorbis_close(v); }
};

int16_t ToPcm(float f) {
    // NaN fails both comparisons and becomes silence.
    f = f > 1.0f ? 1.0f : f < -1.0f ? -1.0f : f == f ? f : 0.0f;
    return static_cast<int16_t>(f * 32767.0f);
}

}  // namespace

bool DecodeVorbis(std::span<const uint8_t> data, DecodedSound& out, std::string& error) {
    if (data.size() > static_cast<size_t>(INT_MAX)) {
        error = "the file is larger than 2 GB";
        return false;
    }
    uint64_t claimed = 0;
    if (!CheckStream(data, claimed, error)) return false;

    DecoderHeap heap(kWorkingMemory);
    int code = VORBIS__no_error;
    std::unique_ptr<stb_vorbis, Closer> v(
        stb_vorbis_open_memory(data.data(), static_cast<int>(data.size()), &code, nullptr));
    if (!v) {
        error = "not a readable Ogg Vorbis stream: " + Describe(code, heap);
        return false;
    }
    const stb_vorbis_info info = stb_vorbis_get_info(v.get());
    if (info.sample_rate < static_cast<unsigned>(DecodedSound::MIN_SAMPLE_RATE) ||
        info.sample_rate > static_cast<unsigned>(DecodedSound::MAX_SAMPLE_RATE)) {
        error = "a sample rate of " + std::to_string(info.sample_rate) + " Hz, outside " +
                std::to_string(DecodedSound::MIN_SAMPLE_RATE) + " to " +
                std::to_string(DecodedSound::MAX_SAMPLE_RATE) + " Hz";
        return false;
    }
    const int rate = static_cast<int>(info.sample_rate);
    const int channels = info.channels >= 2 ? 2 : 1;

    // The granule position of the last page says how long the stream claims to be; a claim
    // beyond the limits is refused before any decoding.
    if (std::string limit = CheckSoundLimits(claimed, channels, rate); !limit.empty()) {
        error = limit + " by its last page";
        return false;
    }

    // Room for the claimed length, but no more than the file could hold at a very low bit rate,
    // so that a small file with a large claim reserves little.
    std::vector<int16_t> pcm;
    pcm.reserve(static_cast<size_t>(std::min<uint64_t>(claimed, data.size() * 16)) *
                static_cast<size_t>(channels));
    uint64_t frames = 0;
    for (;;) {
        int streamChannels = 0;
        float** outputs = nullptr;
        const int n = stb_vorbis_get_frame_float(v.get(), &streamChannels, &outputs);
        if (n <= 0 || !outputs || streamChannels < channels) break;
        frames += static_cast<uint64_t>(n);
        if (std::string limit = CheckSoundLimits(frames, channels, rate); !limit.empty()) {
            error = std::move(limit);
            return false;
        }
        for (int i = 0; i < n; ++i) {
            for (int c = 0; c < channels; ++c) pcm.push_back(ToPcm(outputs[c][i]));
        }
    }
    if (const int late = stb_vorbis_get_error(v.get()); late != VORBIS__no_error) {
        error = "the stream is damaged after " + std::to_string(frames) + " samples: " + Describe(late, heap);
        return false;
    }
    out.channels = channels;
    out.sampleRate = rate;
    out.samples = std::move(pcm);
    return true;
}

// ---------------------------------------------------------------- streaming

std::unique_ptr<VorbisStream> VorbisStream::Open(std::shared_ptr<const std::vector<uint8_t>> data,
                                                 std::string& error) {
    if (!data || data->size() > static_cast<size_t>(INT_MAX)) {
        error = data ? "the file is larger than 2 GB" : "no data";
        return nullptr;
    }
    uint64_t claimed = 0;
    if (!CheckStream(*data, claimed, error)) return nullptr;
    const auto* bytes = data->data();
    const int size = static_cast<int>(data->size());

    // A first opening on a budget tells how much memory the setup and the decoding need.
    stb_vorbis_info info{};
    {
        DecoderHeap heap(kWorkingMemory);
        int code = VORBIS__no_error;
        std::unique_ptr<stb_vorbis, Closer> probe(stb_vorbis_open_memory(bytes, size, &code, nullptr));
        if (!probe) {
            error = "not a readable Ogg Vorbis stream: " + Describe(code, heap);
            return nullptr;
        }
        info = stb_vorbis_get_info(probe.get());
    }
    if (info.sample_rate < static_cast<unsigned>(DecodedSound::MIN_SAMPLE_RATE) ||
        info.sample_rate > static_cast<unsigned>(DecodedSound::MAX_SAMPLE_RATE)) {
        error = "a sample rate of " + std::to_string(info.sample_rate) + " Hz, outside " +
                std::to_string(DecodedSound::MIN_SAMPLE_RATE) + " to " +
                std::to_string(DecodedSound::MAX_SAMPLE_RATE) + " Hz";
        return nullptr;
    }
    std::unique_ptr<VorbisStream> stream(new VorbisStream());
    stream->channels_ = info.channels >= 2 ? 2 : 1;
    stream->sampleRate_ = static_cast<int>(info.sample_rate);
    stream->frames_ = claimed;
    if (std::string limit = CheckSoundLimits(claimed, stream->channels_, stream->sampleRate_); !limit.empty()) {
        error = limit + " by its last page";
        return nullptr;
    }
    // The setup's tables stay; the setup's scratch and the decoding's scratch share the rest.
    size_t want = size_t{info.setup_memory_required} +
                  std::max(info.setup_temp_memory_required, info.temp_memory_required) + (size_t{16} << 10);
    for (;;) {
        if (want > MAX_DECODER_BYTES) {
            error = "the stream needs more than the " + std::to_string(MAX_DECODER_BYTES >> 10) +
                    " KB a streamed sound may use to decode";
            return nullptr;
        }
        stream->buffer_.assign(want, 0);
        const stb_vorbis_alloc alloc{stream->buffer_.data(), static_cast<int>(want)};
        int code = VORBIS__no_error;
        stream->vorbis_ = stb_vorbis_open_memory(bytes, size, &code, &alloc);
        if (stream->vorbis_) break;
        if (code != VORBIS_outofmem) {
            error = "not a readable Ogg Vorbis stream: " + std::string(VorbisErrorName(code));
            return nullptr;
        }
        want *= 2;
    }
    stream->streamChannels_ = info.channels;
    stream->data_ = std::move(data);
    return stream;
}

VorbisStream::~VorbisStream() {
    // The decoder lives in buffer_; closing frees nothing but must run before the buffer goes.
    if (vorbis_) stb_vorbis_close(vorbis_);
}

size_t VorbisStream::Read(int16_t* out, size_t frames, bool loop) {
    size_t written = 0;
    bool wrapped = false;  // a whole pass that gives nothing must not spin for ever
    while (written < frames && !failed_) {
        if (frameAt_ >= frameLength_) {
            int channels = 0;
            float** outputs = nullptr;
            const int n = stb_vorbis_get_frame_float(vorbis_, &channels, &outputs);
            if (n > 0 && outputs && channels >= channels_) {
                frame_ = outputs;
                frameLength_ = n;
                frameAt_ = 0;
                wrapped = false;
                continue;
            }
            if (const int code = stb_vorbis_get_error(vorbis_); code != VORBIS__no_error) {
                failed_ = true;
                error_ = "the stream is damaged: " + std::string(VorbisErrorName(code));
                break;
            }
            if (!loop || wrapped || !stb_vorbis_seek_start(vorbis_)) break;
            wrapped = true;
            frameLength_ = frameAt_ = 0;
            continue;
        }
        const size_t take = std::min(frames - written, static_cast<size_t>(frameLength_ - frameAt_));
        for (size_t i = 0; i < take; ++i) {
            for (int c = 0; c < channels_; ++c)
                out[(written + i) * static_cast<size_t>(channels_) + static_cast<size_t>(c)] =
                    ToPcm(frame_[c][frameAt_ + static_cast<int>(i)]);
        }
        frameAt_ += static_cast<int>(take);
        written += take;
    }
    return written;
}

}  // namespace engine
