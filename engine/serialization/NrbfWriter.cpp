#include "engine/serialization/NrbfWriter.h"

#include <cstring>

namespace engine {

void NrbfWriter::WriteInt32(int32_t value) {
    uint32_t raw = 0;
    std::memcpy(&raw, &value, sizeof raw);
    for (int i = 0; i < 4; ++i) WriteByte(static_cast<uint8_t>(raw >> (8 * i)));
}

void NrbfWriter::WriteString(std::string_view text) {
    // 7-bit encoded byte length, low bits first; lengths past 2 GiB cannot occur for our data.
    auto length = static_cast<uint32_t>(text.size());
    // The high bit marks that another byte follows: 300 becomes AC 02, and 127 is the largest
    // length that fits one byte.
    while (length >= 0x80) {
        WriteByte(static_cast<uint8_t>(length | 0x80));
        length >>= 7;
    }
    WriteByte(static_cast<uint8_t>(length));
    bytes_.insert(bytes_.end(), text.begin(), text.end());
}

void NrbfWriter::WriteHeader(int32_t rootId, int32_t headerId) {
    WriteRecordType(NrbfRecordType::SerializedStreamHeader);
    WriteInt32(rootId);
    WriteInt32(headerId);
    // Format version, major 1 and minor 0.
    WriteInt32(1);
    WriteInt32(0);
}

void NrbfWriter::WriteLibrary(int32_t libraryId, std::string_view name) {
    WriteRecordType(NrbfRecordType::BinaryLibrary);
    WriteInt32(libraryId);
    WriteString(name);
}

void NrbfWriter::WriteMemberTypeInfo(const NrbfClassInfo& info) {
    // The format wants every binary type byte before the first extra field, so the two loops can't
    // be merged: an Int32 member followed by a String gives 00 01 08.
    for (const NrbfMemberType& type : info.memberTypes) WriteByte(static_cast<uint8_t>(type.binaryType));
    for (const NrbfMemberType& type : info.memberTypes) {
        switch (type.binaryType) {
            case NrbfBinaryType::Primitive:
            case NrbfBinaryType::PrimitiveArray:
                WriteByte(static_cast<uint8_t>(type.primitiveType));
                break;
            case NrbfBinaryType::SystemClass:
                WriteString(type.className);
                break;
            case NrbfBinaryType::Class:
                WriteString(type.className);
                WriteInt32(type.libraryId);
                break;
            default:
                break;
        }
    }
}

void NrbfWriter::WriteClassWithMembersAndTypes(int32_t objectId, const NrbfClassInfo& info) {
    WriteRecordType(info.isSystemClass ? NrbfRecordType::SystemClassWithMembersAndTypes
                                       : NrbfRecordType::ClassWithMembersAndTypes);
    WriteInt32(objectId);
    WriteString(info.name);
    // This count also tells a reader how many types follow, so memberTypes must be as long as
    // memberNames.
    WriteInt32(static_cast<int32_t>(info.memberNames.size()));
    for (const std::string& name : info.memberNames) WriteString(name);
    WriteMemberTypeInfo(info);
    if (!info.isSystemClass) WriteInt32(info.libraryId);
}

void NrbfWriter::WriteObjectString(int32_t objectId, std::string_view text) {
    WriteRecordType(NrbfRecordType::BinaryObjectString);
    WriteInt32(objectId);
    WriteString(text);
}

void NrbfWriter::WriteStringValue(std::string_view text) {
    // An empty string is written in full once and referenced afterwards; an emptyStringId_ of 0
    // means none has been written yet.
    if (text.empty() && emptyStringId_ != 0) {
        WriteMemberReference(emptyStringId_);
        return;
    }
    const int32_t id = NextObjectId();
    if (text.empty()) emptyStringId_ = id;
    WriteObjectString(id, text);
}

void NrbfWriter::WriteMemberReference(int32_t idRef) {
    WriteRecordType(NrbfRecordType::MemberReference);
    WriteInt32(idRef);
}

void NrbfWriter::WriteNull() {
    WriteRecordType(NrbfRecordType::ObjectNull);
}

void NrbfWriter::WriteNullRun(int32_t count) {
    // Accepting zero lets WriteStringArray flush its counter without testing it.
    if (count <= 0) return;
    if (count == 1) {
        WriteNull();
    } else if (count < 256) {
        WriteRecordType(NrbfRecordType::ObjectNullMultiple256);
        WriteByte(static_cast<uint8_t>(count));
    } else {
        WriteRecordType(NrbfRecordType::ObjectNullMultiple);
        WriteInt32(count);
    }
}

void NrbfWriter::WriteArraySingleStringHeader(int32_t objectId, int32_t length) {
    WriteRecordType(NrbfRecordType::ArraySingleString);
    WriteInt32(objectId);
    WriteInt32(length);
}

void NrbfWriter::WriteStringArray(int32_t objectId, std::span<const std::optional<std::string>> items) {
    WriteArraySingleStringHeader(objectId, static_cast<int32_t>(items.size()));
    int32_t nulls = 0;
    for (const std::optional<std::string>& item : items) {
        if (!item) {
            ++nulls;
            continue;
        }
        // Pending nulls go out before the string to keep positions: null, null, "a", null becomes
        // a run of 2, the string, then a single null.
        WriteNullRun(nulls);
        nulls = 0;
        WriteStringValue(*item);
    }
    // Trailing nulls count towards the declared length, so they must be written too.
    WriteNullRun(nulls);
}

void NrbfWriter::WriteMessageEnd() {
    WriteRecordType(NrbfRecordType::MessageEnd);
}

}  // namespace engine
