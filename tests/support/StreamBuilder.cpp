/*
 * Appends the multi-byte values and the class record of a test stream; everything passes through
 * U8 or bytes_, and each call returns the builder for chaining.
 */
#include "tests/support/StreamBuilder.h"

namespace yandrel::test {

StreamBuilder& StreamBuilder::I32(int32_t value) {
    const auto raw = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) U8(static_cast<uint8_t>(raw >> (8 * i)));
    return *this;
}

StreamBuilder& StreamBuilder::Str(std::string_view text) {
    auto length = static_cast<uint32_t>(text.size());
    // Seven bits per byte, lowest first, with the top bit set while more follow: length 200
    // becomes C8 01.
    while (length >= 0x80) {
        U8(static_cast<uint8_t>(length | 0x80));
        length >>= 7;
    }
    U8(static_cast<uint8_t>(length));
    bytes_.insert(bytes_.end(), text.begin(), text.end());
    return *this;
}

StreamBuilder& StreamBuilder::ClassStart(int32_t id, std::string_view name,
                                         std::initializer_list<std::string_view> members,
                                         std::initializer_list<uint8_t> binaryTypes, bool system) {
    // Type 4 is a system class, which has no library id; type 5 needs one after the type infos.
    U8(system ? 4 : 5).I32(id).Str(name).I32(static_cast<int32_t>(members.size()));
    for (const std::string_view member : members) Str(member);
    for (const uint8_t type : binaryTypes) U8(type);
    return *this;
}

}  // namespace yandrel::test
