#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/serialization/NrbfRecords.h"

namespace engine {

// Appends MS-NRBF records to a byte buffer. The caller decides the record order; the writer
// hands out object ids the way the platform's serializer numbers them, so that a caller that
// walks its objects in the same order produces the same bytes.
class NrbfWriter {
public:
    // Objects, libraries and inline value-type records all draw from one counter starting at 1;
    // a value-type record takes the negated number.
    int32_t NextObjectId() { return nextId_++; }
    int32_t NextValueTypeId() { return -(nextId_++); }

    void WriteHeader(int32_t rootId, int32_t headerId = -1);
    void WriteLibrary(int32_t libraryId, std::string_view name);
    // ClassWithMembersAndTypes, or SystemClassWithMembersAndTypes when info.isSystemClass.
    // The member values follow through the Write* calls below, in member order.
    void WriteClassWithMembersAndTypes(int32_t objectId, const NrbfClassInfo& info);
    void WriteObjectString(int32_t objectId, std::string_view text);
    // A string member or element value. The platform's runtime has a single object for every
    // empty string, so the first empty string is a new object and every later one a reference
    // to it; any other text is a new object (ids drawn in order).
    void WriteStringValue(std::string_view text);
    void WriteMemberReference(int32_t idRef);
    void WriteNull();
    // A run of null array elements in its shortest form: ObjectNull, ObjectNullMultiple256 or
    // ObjectNullMultiple.
    void WriteNullRun(int32_t count);
    void WriteArraySingleStringHeader(int32_t objectId, int32_t length);
    // A whole ArraySingleString: every present item through WriteStringValue, absent items as
    // null runs.
    void WriteStringArray(int32_t objectId, std::span<const std::optional<std::string>> items);
    void WriteMessageEnd();

    // Raw member values for primitive members.
    void WriteBoolean(bool value) { WriteByte(value ? 1 : 0); }
    void WriteInt32(int32_t value);

    const std::vector<uint8_t>& Bytes() const { return bytes_; }
    std::vector<uint8_t> TakeBytes() { return std::move(bytes_); }

private:
    void WriteByte(uint8_t value) { bytes_.push_back(value); }
    void WriteRecordType(NrbfRecordType type) { WriteByte(static_cast<uint8_t>(type)); }
    void WriteString(std::string_view text);  // length-prefixed
    void WriteMemberTypeInfo(const NrbfClassInfo& info);

    std::vector<uint8_t> bytes_;
    int32_t nextId_ = 1;
    int32_t emptyStringId_ = 0;  // 0 until the first empty string is written
};

}  // namespace engine
