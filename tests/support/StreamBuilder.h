// Test helper: assembles hand-made MS-NRBF streams byte by byte, independently of NrbfWriter,
// so the reader's tests do not lean on the code that writes.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace yandrel::test {

class StreamBuilder {
public:
    StreamBuilder& U8(uint8_t value) {
        bytes_.push_back(value);
        return *this;
    }
    StreamBuilder& Raw(std::initializer_list<uint8_t> bytes) {
        bytes_.insert(bytes_.end(), bytes);
        return *this;
    }
    StreamBuilder& I32(int32_t value);
    StreamBuilder& Str(std::string_view text);  // length-prefixed

    // Whole records.
    StreamBuilder& Header(int32_t rootId) { return U8(0).I32(rootId).I32(-1).I32(1).I32(0); }
    StreamBuilder& Library(int32_t id, std::string_view name = "Lib") { return U8(12).I32(id).Str(name); }
    StreamBuilder& String(int32_t id, std::string_view text) { return U8(6).I32(id).Str(text); }
    StreamBuilder& Ref(int32_t id) { return U8(9).I32(id); }
    StreamBuilder& Null() { return U8(10); }
    StreamBuilder& End() { return U8(11); }
    // The start of a ClassWithMembersAndTypes record up to its member types; the caller adds
    // the additional type infos, the library id and the values.
    StreamBuilder& ClassStart(int32_t id, std::string_view name,
                              std::initializer_list<std::string_view> members,
                              std::initializer_list<uint8_t> binaryTypes, bool system = false);

    // Remembers the current end as the offset a test expects an error at.
    StreamBuilder& Mark() {
        mark_ = bytes_.size();
        return *this;
    }
    size_t MarkedOffset() const { return mark_; }
    size_t Size() const { return bytes_.size(); }
    const std::vector<uint8_t>& Bytes() const { return bytes_; }

private:
    std::vector<uint8_t> bytes_;
    size_t mark_ = 0;
};

}  // namespace yandrel::test
