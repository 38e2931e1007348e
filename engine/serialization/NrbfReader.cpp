/*
 * Turns the bytes of a .NET binary object stream into an NrbfDocument, or into an error message
 * with a byte offset. Read hands the bytes to a Parser, whose Run checks the header, walks the
 * records up to MessageEnd and only then connects references to their objects. Parser takes its
 * input through a bounds-checked Cursor and descends into nested objects by recursion, with
 * ReadObject, ReadMembers or ReadElements, and ReadSlot calling one another. Objects go into one
 * flat list as they appear, and an id table over that list serves the later lookups. A failed
 * format check throws a FormatError that Read catches, so a document exists only when the whole
 * stream was accepted.
 */
#include "engine/serialization/NrbfReader.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <unordered_map>
#include <utility>

namespace engine {
namespace {

// Internal only: Read() turns it into a Result, so no caller ever sees it.
struct FormatError {
    // Where the offending record or field begins, which may lie before the point where reading
    // stopped. Callers save the position before they read so that they can report it here.
    size_t offset = 0;
    std::string message;
};

// Being noreturn lets a value-returning function such as ReadObject end in a Fail call, and lets
// callers use an iterator right after the check that it is valid.
[[noreturn]] void Fail(size_t offset, std::string message) {
    throw FormatError{offset, std::move(message)};
}

// Taking an int64_t makes a uint8_t code print as a number; appended to a string directly it would
// become a character. Callers cast size_t values themselves.
std::string Num(int64_t value) {
    return std::to_string(value);
}

// What a slot (a member or an array element) may hold besides nulls and references.
enum SlotKind : unsigned {
    // The kinds are single bits so that a slot can accept several at once and a check is one AND:
    // a nonzero result means the kind fits.
    kString = 1u << 0,
    kClass = 1u << 1,
    kStringArray = 1u << 2,
    kObjectArray = 1u << 3,
    kPrimitiveArray = 1u << 4,
    kPrimitiveTyped = 1u << 5,
    // Not an object kind but a permission to use the two multiple-null records. It is left out of
    // kAnyObject, so class members refuse null runs and only the array readers add it.
    kNullRun = 1u << 6,
    kAnyObject = kString | kClass | kStringArray | kObjectArray | kPrimitiveArray | kPrimitiveTyped,
};

// Translates a declared type into what its slot accepts. A declared Primitive gives 0, which would
// match nothing; such values have no record byte in front of them, so ReadMembers and
// ReadBinaryArray branch off to ReadPrimitive before they would need a mask.
unsigned SlotKindOf(const NrbfMemberType& type) {
    switch (type.binaryType) {
        case NrbfBinaryType::String:
            return kString;
        case NrbfBinaryType::Object:
            return kAnyObject;
        case NrbfBinaryType::SystemClass:
        case NrbfBinaryType::Class:
            return kClass;
        case NrbfBinaryType::ObjectArray:
            return kObjectArray;
        case NrbfBinaryType::StringArray:
            return kStringArray;
        case NrbfBinaryType::PrimitiveArray:
            return kPrimitiveArray;
        case NrbfBinaryType::Primitive:
            break;
    }
    return 0;
}

// The kind an object turned out to have, as one bit to test against a slot's mask. kPrimitiveTyped
// is not among the results, because a typed primitive is stored in its slot and has no id that a
// reference could name.
unsigned SlotKindOf(const NrbfObject& object) {
    switch (object.kind) {
        case NrbfObject::Kind::String:
            return kString;
        case NrbfObject::Kind::Class:
            return kClass;
        case NrbfObject::Kind::Array:
            switch (object.elementType) {
                case NrbfObject::ElementType::String:
                    return kStringArray;
                case NrbfObject::ElementType::Primitive:
                    return kPrimitiveArray;
                case NrbfObject::ElementType::Object:
                    return kObjectArray;
            }
    }
    return 0;
}

// Accepts 1 to 3 and 5 to 16, so 0, 4 and anything from 17 up are refused before ReadPrimitiveType
// casts the byte to the enum.
bool IsValidPrimitive(uint8_t code) {
    return (code >= 1 && code <= 3) || (code >= 5 && code <= 16);
}

// Bytes a primitive takes, or 0 for the two with variable length (Char, Decimal).
size_t FixedSize(NrbfPrimitiveType type) {
    switch (type) {
        case NrbfPrimitiveType::Boolean:
        case NrbfPrimitiveType::Byte:
        case NrbfPrimitiveType::SByte:
            return 1;
        case NrbfPrimitiveType::Int16:
        case NrbfPrimitiveType::UInt16:
            return 2;
        case NrbfPrimitiveType::Int32:
        case NrbfPrimitiveType::UInt32:
        case NrbfPrimitiveType::Single:
            return 4;
        case NrbfPrimitiveType::Int64:
        case NrbfPrimitiveType::UInt64:
        case NrbfPrimitiveType::Double:
        case NrbfPrimitiveType::TimeSpan:
        case NrbfPrimitiveType::DateTime:
            return 8;
        default:
            // A caller must not take this 0 as "needs no bytes": ReadPrimitiveElements raises it
            // to 1, and ReadPrimitive handles both variable-length types before it asks for a
            // size.
            return 0;
    }
}

// A forward-only reader over bytes it does not own, so the input must outlive it. Each read passes
// through Need before it touches the data, which keeps pos_ at or below the size and the
// subtraction in Remaining from wrapping. The `what` argument only names the field in error
// messages.
class Cursor {
public:
    explicit Cursor(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    size_t Position() const { return pos_; }
    size_t Remaining() const { return bytes_.size() - pos_; }

    void Need(size_t count, const char* what) const {
        // Comparing with what is left, instead of adding count to pos_, keeps a huge count from
        // overflowing the sum and passing the check.
        if (count > Remaining()) {
            Fail(pos_, std::string(what) + " needs " + Num(static_cast<int64_t>(count)) +
                           " byte(s) but only " + Num(static_cast<int64_t>(Remaining())) + " are left");
        }
    }

    uint8_t U8(const char* what) {
        Need(1, what);
        return bytes_[pos_++];
    }

    uint64_t Unsigned(size_t size, const char* what) {
        Need(size, what);
        uint64_t value = 0;
        // Assembles the value lowest byte first, whatever the byte order of the machine: 0x34 0x12
        // gives 0x34 | 0x12 << 8 = 0x1234. The size may be at most 8, or the shift would exceed
        // the 64-bit value.
        for (size_t i = 0; i < size; ++i) value |= uint64_t{bytes_[pos_ + i]} << (8 * i);
        pos_ += size;
        return value;
    }

    int32_t I32(const char* what) {
        const uint32_t raw = static_cast<uint32_t>(Unsigned(4, what));
        int32_t value = 0;
        // Copies the bit pattern unchanged, so the bytes FF FF FF FF come out as -1.
        std::memcpy(&value, &raw, sizeof value);
        return value;
    }

    // A count that must be non-negative and, with at least minBytesEach per item, fit in what is left.
    int32_t Count(const char* what, size_t minBytesEach) {
        const size_t at = pos_;
        const int32_t count = I32(what);
        if (count < 0) Fail(at, std::string(what) + " is negative (" + Num(count) + ")");
        // Dividing avoids the overflow that count * minBytesEach could cause. Remaining is
        // measured after the count's own four bytes: with 10 bytes left and a minimum of 1, a
        // count of 10 passes and 11 fails. A minimum of 0 skips this test, and the caller then has
        // to bound the count itself.
        if (minBytesEach > 0 && static_cast<size_t>(count) > Remaining() / minBytesEach) {
            Fail(at, std::string(what) + " " + Num(count) + " cannot fit in the " +
                         Num(static_cast<int64_t>(Remaining())) + " byte(s) left");
        }
        return count;
    }

    std::string Bytes(size_t count, const char* what) {
        Need(count, what);
        std::string text(reinterpret_cast<const char*>(bytes_.data() + pos_), count);
        pos_ += count;
        return text;
    }

    // Length-prefixed string: a 7-bit encoded byte length of at most five bytes, then UTF-8 bytes.
    std::string String(const char* what) {
        const size_t at = pos_;
        uint32_t length = 0;
        // Each byte adds seven bits, lowest group first, and its top bit says that another
        // follows. The bytes AC 02 give 0x2C | 0x02 << 7 = 44 + 256 = 300.
        for (int i = 0;; ++i) {
            const uint8_t byte = U8(what);
            // The fifth byte supplies bits 28 to 30, so 0x07 is its largest value. The test also
            // catches a set continuation bit, which is what ends this otherwise unbounded loop
            // after five bytes.
            if (i == 4 && byte > 0x07) Fail(at, std::string(what) + ": length prefix exceeds 31 bits");
            length |= static_cast<uint32_t>(byte & 0x7F) << (7 * i);
            if ((byte & 0x80) == 0) break;
        }
        // A length larger than the rest of the input fails in Bytes before any string of that size
        // is allocated.
        return Bytes(length, what);
    }

private:
    std::span<const uint8_t> bytes_;
    size_t pos_ = 0;
};

const char* RecordName(uint8_t type) {
    // A name's position is its record code, 0 to 17, so the order must not change. Codes 18 to 20
    // and those above 22 end up as "unknown record".
    static const char* const kNames[] = {"SerializedStreamHeader",
                                         "ClassWithId",
                                         "SystemClassWithMembers",
                                         "ClassWithMembers",
                                         "SystemClassWithMembersAndTypes",
                                         "ClassWithMembersAndTypes",
                                         "BinaryObjectString",
                                         "BinaryArray",
                                         "MemberPrimitiveTyped",
                                         "MemberReference",
                                         "ObjectNull",
                                         "MessageEnd",
                                         "BinaryLibrary",
                                         "ObjectNullMultiple256",
                                         "ObjectNullMultiple",
                                         "ArraySinglePrimitive",
                                         "ArraySingleObject",
                                         "ArraySingleString"};
    if (type < std::size(kNames)) return kNames[type];
    if (type == 21) return "MethodCall";
    if (type == 22) return "MethodReturn";
    return "unknown record";
}

std::string RecordLabel(uint8_t type) {
    return std::string(RecordName(type)) + " (" + Num(type) + ")";
}

// What one slot read gave: a value (or a run of nulls) and, for a reference, what to resolve.
struct SlotRead {
    NrbfValue value;
    // How many slots the value fills. It exceeds 1 only for a run of nulls; the caller repeats the
    // value that often.
    int32_t count = 1;
    bool isReference = false;
    int32_t referenceId = 0;
    size_t offset = 0;
    unsigned allowed = 0;
};

// A reference waiting for its target. It names the slot by owner and index because an element's
// address can change while the array still grows, whereas the owner is allocated on its own and
// stays put. The offset and the allowed kinds are kept for the check in Run.
struct PendingReference {
    NrbfObject* owner = nullptr;
    bool inElements = false;
    size_t index = 0;
    int32_t id = 0;
    size_t offset = 0;
    unsigned allowed = 0;
};

// Reads one stream and is then spent, since Run moves the libraries and objects out. The objects
// are separate heap allocations, so pointers between them survive both the growth of objects_ and
// that move.
class Parser {
public:
    Parser(std::span<const uint8_t> bytes, const NrbfReader::Limits& limits) : in_(bytes), limits_(limits) {}

    NrbfDocument Run() {
        const uint8_t first = in_.U8("stream header");
        if (first != static_cast<uint8_t>(NrbfRecordType::SerializedStreamHeader)) {
            Fail(0, "not a binary object stream: it starts with record type " + Num(first) +
                        " instead of the stream header (0)");
        }
        // The root can only be checked at the end, as no object has been read yet.
        const int32_t rootId = in_.I32("header root id");
        // Read only to move past its four bytes; the value plays no part in parsing.
        in_.I32("header id");
        const size_t versionAt = in_.Position();
        const int32_t major = in_.I32("header major version");
        const int32_t minor = in_.I32("header minor version");
        if (major != 1 || minor != 0) {
            Fail(versionAt,
                 "unsupported stream version " + Num(major) + "." + Num(minor) + " (expected 1.0)");
        }

        for (;;) {
            const size_t at = in_.Position();
            // Tested ahead of U8 so that a truncated stream is reported as missing its end, not as
            // a missing record type byte.
            if (in_.Remaining() == 0) Fail(at, "the stream ends before its MessageEnd record");
            const uint8_t type = in_.U8("record type");
            if (type == static_cast<uint8_t>(NrbfRecordType::MessageEnd)) break;
            if (type == static_cast<uint8_t>(NrbfRecordType::BinaryLibrary)) {
                ReadLibrary(at);
                continue;
            }
            if (!IsObjectRecord(type))
                Fail(at, RecordLabel(type) + " cannot stand at the top level of a stream");
            // The returned object is not needed here, because NewObject has already stored it in
            // objects_. Depth starts at 1 and grows by one for each object nested inside another.
            ReadObject(type, at, 1);
        }
        if (in_.Remaining() > 0) {
            Fail(in_.Position(),
                 Num(static_cast<int64_t>(in_.Remaining())) + " byte(s) follow the MessageEnd record");
        }

        // Runs after MessageEnd, when all ids are known, so a reference may name an object defined
        // later in the stream or one that contains it.
        for (const PendingReference& ref : pending_) {
            const auto it = byId_.find(ref.id);
            if (it == byId_.end()) {
                Fail(ref.offset,
                     "member reference to object id " + Num(ref.id) + ", which the stream never defines");
            }
            // ReadSlot saw only an id and could not judge the kind. Without this test a member
            // declared as a string could end up pointing at an array.
            if ((SlotKindOf(*it->second) & ref.allowed) == 0) {
                Fail(ref.offset, "member reference to object id " + Num(ref.id) +
                                     ", whose kind does not fit the member's declared type");
            }
            // ReadSlot has already marked this slot as an object; only the pointer is still to be
            // filled in.
            NrbfValue& slot = ref.inElements ? ref.owner->elements[ref.index] : ref.owner->members[ref.index];
            slot.object = it->second;
        }
        // Offset 1 is where the root id stands, right after the record type byte of the header.
        if (byId_.find(rootId) == byId_.end())
            Fail(1, "the header's root id " + Num(rootId) + " names no object");
        return NrbfDocument(rootId, std::move(libraries_), std::move(objects_));
    }

private:
    // Lists the records that define an object with an id. ReadObject's switch handles these same
    // ones, so a new object record must be added to both.
    static bool IsObjectRecord(uint8_t type) {
        switch (static_cast<NrbfRecordType>(type)) {
            case NrbfRecordType::ClassWithId:
            case NrbfRecordType::SystemClassWithMembers:
            case NrbfRecordType::ClassWithMembers:
            case NrbfRecordType::SystemClassWithMembersAndTypes:
            case NrbfRecordType::ClassWithMembersAndTypes:
            case NrbfRecordType::BinaryObjectString:
            case NrbfRecordType::BinaryArray:
            case NrbfRecordType::ArraySinglePrimitive:
            case NrbfRecordType::ArraySingleObject:
            case NrbfRecordType::ArraySingleString:
                return true;
            default:
                return false;
        }
    }

    // The kind of slot an object record fills (for BinaryArray, known once it is read).
    static unsigned SlotKindOfRecord(uint8_t type) {
        switch (static_cast<NrbfRecordType>(type)) {
            case NrbfRecordType::BinaryObjectString:
                return kString;
            case NrbfRecordType::ArraySingleString:
                return kStringArray;
            case NrbfRecordType::ArraySingleObject:
                return kObjectArray;
            case NrbfRecordType::ArraySinglePrimitive:
                return kPrimitiveArray;
            case NrbfRecordType::BinaryArray:
                return kStringArray | kObjectArray | kPrimitiveArray;
            default:
                // Stands for the five class records, which makes the answer meaningful only for a
                // type that IsObjectRecord has accepted.
                return kClass;
        }
    }

    // Caps members and elements summed over the whole stream. The input size alone does not limit
    // them: a null run of five bytes can fill up to 2147483647 slots. Callers therefore count
    // before they allocate or fill.
    void CountValues(size_t count, size_t at) {
        valueCount_ += count;
        if (valueCount_ > limits_.maxValues) {
            Fail(at,
                 "the stream holds more than " + Num(static_cast<int64_t>(limits_.maxValues)) + " values");
        }
    }

    void ReadLibrary(size_t at) {
        const int32_t id = in_.I32("library id");
        std::string name = in_.String("library name");
        // The first name stays in place when an id repeats, since emplace does not overwrite; the
        // failed insertion is what reveals the duplicate.
        if (!libraries_.emplace(id, std::move(name)).second)
            Fail(at, "library id " + Num(id) + " is defined twice");
    }

    void RequireLibrary(int32_t id, size_t at) const {
        if (libraries_.find(id) == libraries_.end()) {
            Fail(at, "library id " + Num(id) + " is used before any BinaryLibrary record defines it");
        }
    }

    // Claims the id and stores the object before its members or elements are read, so a nested
    // object that repeats the id is rejected. The reference returned stays valid while nested
    // reads add more objects.
    NrbfObject& NewObject(NrbfObject::Kind kind, int32_t id, size_t at) {
        auto object = std::make_unique<NrbfObject>();
        object->kind = kind;
        object->id = id;
        object->offset = at;
        NrbfObject& ref = *object;
        if (!byId_.emplace(id, &ref).second) Fail(at, "object id " + Num(id) + " is defined twice");
        objects_.push_back(std::move(object));
        return ref;
    }

    NrbfPrimitiveType ReadPrimitiveType(const char* what) {
        const size_t at = in_.Position();
        const uint8_t code = in_.U8(what);
        if (!IsValidPrimitive(code))
            Fail(at, std::string(what) + " " + Num(code) + " is not a primitive type");
        return static_cast<NrbfPrimitiveType>(code);
    }

    // Numbers go into `bits`, widened to 64 bits, while Char and Decimal go into `text`. The type
    // must already have passed ReadPrimitiveType.
    NrbfValue ReadPrimitive(NrbfPrimitiveType type) {
        NrbfValue value;
        value.kind = NrbfValue::Kind::Primitive;
        value.primitiveType = type;
        const size_t at = in_.Position();
        switch (type) {
            case NrbfPrimitiveType::Boolean: {
                const uint8_t byte = in_.U8("Boolean value");
                if (byte > 1) Fail(at, "Boolean value " + Num(byte) + " is neither 0 nor 1");
                value.bits = byte;
                break;
            }
            case NrbfPrimitiveType::SByte:
                // Going through int8_t and int64_t extends the sign: the byte FE is -2 and is
                // stored as FFFFFFFFFFFFFFFE. Int16 and Int32 do the same, so a reader can convert
                // `bits` back to a signed number without knowing the width.
                value.bits = static_cast<uint64_t>(int64_t{static_cast<int8_t>(in_.U8("SByte value"))});
                break;
            case NrbfPrimitiveType::Int16: {
                const auto raw = static_cast<uint16_t>(in_.Unsigned(2, "Int16 value"));
                value.bits = static_cast<uint64_t>(int64_t{static_cast<int16_t>(raw)});
                break;
            }
            case NrbfPrimitiveType::Int32:
                value.bits = static_cast<uint64_t>(int64_t{in_.I32("Int32 value")});
                break;
            case NrbfPrimitiveType::Char: {
                const uint8_t lead = in_.U8("Char value");
                // The high bits of the first UTF-8 byte tell the length: E2 shifted right by 4 is
                // E, so three bytes. A continuation byte such as 80 matches no row and gives 0.
                const size_t length = lead < 0x80           ? 1
                                      : (lead >> 5) == 0x6  ? 2
                                      : (lead >> 4) == 0xE  ? 3
                                      : (lead >> 3) == 0x1E ? 4
                                                            : 0;
                if (length == 0) Fail(at, "Char value starts with an invalid UTF-8 byte");
                value.text = std::string(1, static_cast<char>(lead)) + in_.Bytes(length - 1, "Char value");
                for (size_t i = 1; i < length; ++i) {
                    if ((static_cast<uint8_t>(value.text[i]) & 0xC0) != 0x80)
                        Fail(at, "Char value is not valid UTF-8");
                }
                break;
            }
            case NrbfPrimitiveType::Decimal:
                value.text = in_.String("Decimal value");
                break;
            default:
                // Unsigned integers are extended with zeros, and Single and Double keep their raw
                // bit patterns instead of being converted to a number.
                value.bits = in_.Unsigned(FixedSize(type), "primitive value");
                break;
        }
        return value;
    }

    // Reads what follows a type code: a primitive type, a class name, or a class name with a
    // library id. The remaining types carry nothing more, so no bytes are consumed for them. The
    // code must come from ReadBinaryType, which checks its range.
    NrbfMemberType ReadMemberTypeInfo(uint8_t binaryType) {
        NrbfMemberType type;
        type.binaryType = static_cast<NrbfBinaryType>(binaryType);
        switch (type.binaryType) {
            case NrbfBinaryType::Primitive:
            case NrbfBinaryType::PrimitiveArray:
                type.primitiveType = ReadPrimitiveType("member primitive type");
                break;
            case NrbfBinaryType::SystemClass:
                type.className = in_.String("system class name");
                break;
            case NrbfBinaryType::Class: {
                type.className = in_.String("class name");
                const size_t at = in_.Position();
                type.libraryId = in_.I32("class library id");
                RequireLibrary(type.libraryId, at);
                break;
            }
            default:
                break;
        }
        return type;
    }

    uint8_t ReadBinaryType(const char* what) {
        const size_t at = in_.Position();
        const uint8_t code = in_.U8(what);
        if (code > static_cast<uint8_t>(NrbfBinaryType::PrimitiveArray))
            Fail(at, std::string(what) + " " + Num(code) + " is not a binary type");
        return code;
    }

    std::shared_ptr<const NrbfClassInfo> ReadClassInfo(NrbfRecordType type, int32_t& objectId) {
        auto info = std::make_shared<NrbfClassInfo>();
        objectId = in_.I32("class object id");
        info->name = in_.String("class name");
        // A minimum of 1 holds because even an empty name takes its length byte. That bounds the
        // reserve below by the size of the input.
        const int32_t count = in_.Count("member count", 1);
        info->memberNames.reserve(static_cast<size_t>(count));
        for (int32_t i = 0; i < count; ++i) info->memberNames.push_back(in_.String("member name"));

        info->isSystemClass = type == NrbfRecordType::SystemClassWithMembers ||
                              type == NrbfRecordType::SystemClassWithMembersAndTypes;
        info->hasMemberTypes = type == NrbfRecordType::SystemClassWithMembersAndTypes ||
                               type == NrbfRecordType::ClassWithMembersAndTypes;
        if (info->hasMemberTypes) {
            in_.Need(static_cast<size_t>(count), "member binary types");
            // The stream lists all the type codes first and the details after them, so the codes
            // have to be held back. For Primitive, String, Class it gives three codes, then a
            // primitive type, then a class name and library id, with nothing for the String.
            std::vector<uint8_t> binaryTypes;
            binaryTypes.reserve(static_cast<size_t>(count));
            for (int32_t i = 0; i < count; ++i) binaryTypes.push_back(ReadBinaryType("member binary type"));
            info->memberTypes.reserve(static_cast<size_t>(count));
            for (const uint8_t binaryType : binaryTypes)
                info->memberTypes.push_back(ReadMemberTypeInfo(binaryType));
        }
        if (!info->isSystemClass) {
            const size_t at = in_.Position();
            info->libraryId = in_.I32("class library id");
            RequireLibrary(info->libraryId, at);
        }
        return info;
    }

    NrbfObject& ReadObject(uint8_t type, size_t at, int depth) {
        // The limit protects the call stack, since each nested object adds several native calls
        // before the innermost one returns.
        if (depth > limits_.maxDepth)
            Fail(at, "records are nested deeper than " + Num(limits_.maxDepth) + " levels");
        switch (static_cast<NrbfRecordType>(type)) {
            case NrbfRecordType::BinaryObjectString: {
                const int32_t id = in_.I32("string object id");
                std::string text = in_.String("string value");
                NrbfObject& object = NewObject(NrbfObject::Kind::String, id, at);
                object.text = std::move(text);
                return object;
            }
            case NrbfRecordType::ClassWithId: {
                const int32_t id = in_.I32("class object id");
                const size_t metadataAt = in_.Position();
                const int32_t metadataId = in_.I32("metadata id");
                // Only records with a full class description enter metadata_, so the id must be
                // that of such an object. The layout is shared with it, not copied.
                const auto it = metadata_.find(metadataId);
                if (it == metadata_.end()) {
                    Fail(metadataAt, "ClassWithId refers to metadata of object id " + Num(metadataId) +
                                         ", which no earlier class record defines");
                }
                NrbfObject& object = NewObject(NrbfObject::Kind::Class, id, at);
                object.classInfo = it->second;
                ReadMembers(object, depth);
                return object;
            }
            case NrbfRecordType::SystemClassWithMembers:
            case NrbfRecordType::ClassWithMembers:
            case NrbfRecordType::SystemClassWithMembersAndTypes:
            case NrbfRecordType::ClassWithMembersAndTypes: {
                int32_t id = 0;
                auto info = ReadClassInfo(static_cast<NrbfRecordType>(type), id);
                NrbfObject& object = NewObject(NrbfObject::Kind::Class, id, at);
                // Must come before ReadMembers: a linked node may hold the next node inline as a
                // ClassWithId that points back to this record's id. The insertion cannot collide,
                // because NewObject has already refused a repeated id.
                metadata_.emplace(id, info);
                object.classInfo = std::move(info);
                ReadMembers(object, depth);
                return object;
            }
            case NrbfRecordType::ArraySingleObject:
            case NrbfRecordType::ArraySingleString: {
                const int32_t id = in_.I32("array object id");
                // The minimum is 0 because a short null run can stand for many elements, so a
                // length greater than the bytes left is still legal. CountValues limits the total
                // instead.
                const int32_t length = in_.Count("array length", 0);
                NrbfObject& array = NewObject(NrbfObject::Kind::Array, id, at);
                const bool strings = type == static_cast<uint8_t>(NrbfRecordType::ArraySingleString);
                array.elementType =
                    strings ? NrbfObject::ElementType::String : NrbfObject::ElementType::Object;
                ReadElements(array, length, (strings ? kString : kAnyObject) | kNullRun, depth);
                return array;
            }
            case NrbfRecordType::ArraySinglePrimitive: {
                const int32_t id = in_.I32("array object id");
                const int32_t length = in_.Count("array length", 0);
                const NrbfPrimitiveType element = ReadPrimitiveType("array element type");
                NrbfObject& array = NewObject(NrbfObject::Kind::Array, id, at);
                array.elementType = NrbfObject::ElementType::Primitive;
                array.elementPrimitive = element;
                ReadPrimitiveElements(array, length);
                return array;
            }
            case NrbfRecordType::BinaryArray:
                return ReadBinaryArray(at, depth);
            default:
                break;
        }
        Fail(at, RecordLabel(type) + " is not an object record");
    }

    NrbfObject& ReadBinaryArray(size_t at, int depth) {
        const int32_t id = in_.I32("array object id");
        const size_t shapeAt = in_.Position();
        const uint8_t shape = in_.U8("binary array type");
        const int32_t rank = in_.I32("array rank");
        // Single (0), Jagged (1) and their offset forms (3, 4) are one-dimensional; the
        // rectangular forms have several dimensions, which nothing we read uses.
        if (shape > 5) Fail(shapeAt, "binary array type " + Num(shape) + " is not defined");
        if (shape == 2 || shape == 5 || rank != 1) {
            Fail(shapeAt, "multi-dimensional arrays (rank " + Num(rank) + ") are not supported");
        }
        const int32_t length = in_.Count("array length", 0);
        // The offset forms store this extra field between length and element type; reading it for
        // the others would shift everything after it. The bound is only recorded, and `elements`
        // is still indexed from 0.
        const int32_t lowerBound = (shape == 3 || shape == 4) ? in_.I32("array lower bound") : 0;
        const NrbfMemberType elementType = ReadMemberTypeInfo(ReadBinaryType("array element binary type"));

        NrbfObject& array = NewObject(NrbfObject::Kind::Array, id, at);
        array.lowerBound = lowerBound;
        if (elementType.binaryType == NrbfBinaryType::Primitive) {
            array.elementType = NrbfObject::ElementType::Primitive;
            array.elementPrimitive = elementType.primitiveType;
            ReadPrimitiveElements(array, length);
        } else {
            // Arrays of classes or of other arrays are all labelled Object here. The finer
            // declared type survives only in the mask passed to ReadElements, which checks each
            // element against it.
            array.elementType = elementType.binaryType == NrbfBinaryType::String
                                    ? NrbfObject::ElementType::String
                                    : NrbfObject::ElementType::Object;
            ReadElements(array, length, SlotKindOf(elementType) | kNullRun, depth);
        }
        return array;
    }

    void ReadPrimitiveElements(NrbfObject& array, int32_t length) {
        // Char and Decimal values take at least one byte each, so 1 serves as their lower bound.
        // Five Int32 elements need 20 bytes, five Chars at least 5. The check precedes the
        // reserve, so a false length cannot cause a large allocation.
        const size_t each = std::max<size_t>(FixedSize(array.elementPrimitive), 1);
        in_.Need(static_cast<size_t>(length) * each, "array elements");
        CountValues(static_cast<size_t>(length), in_.Position());
        array.elements.reserve(static_cast<size_t>(length));
        for (int32_t i = 0; i < length; ++i) array.elements.push_back(ReadPrimitive(array.elementPrimitive));
    }

    void ReadElements(NrbfObject& array, int32_t length, unsigned allowed, int depth) {
        // A run of nulls fills many slots from a few bytes, so only reserve what the bytes left can hold.
        array.elements.reserve(std::min(static_cast<size_t>(length), in_.Remaining()));
        int32_t filled = 0;
        while (filled < length) {
            // Passing the number of open slots stops a null run from going past the end: with 3 of
            // 10 filled, a run of 7 is accepted and one of 8 fails.
            SlotRead read = ReadSlot(allowed, length - filled, depth);
            CountValues(static_cast<size_t>(read.count), read.offset);
            if (read.isReference) {
                // Taken before the push below, so size() is the index the placeholder is about to
                // get.
                pending_.push_back(
                    {&array, true, array.elements.size(), read.referenceId, read.offset, read.allowed});
            }
            for (int32_t i = 0; i < read.count; ++i) array.elements.push_back(read.value);
            filled += read.count;
        }
    }

    void ReadMembers(NrbfObject& object, int depth) {
        // The object shares ownership of its class info, so this reference holds while nested
        // reads add further classes.
        const NrbfClassInfo& info = *object.classInfo;
        const size_t count = info.memberNames.size();
        // Every member takes at least one byte, which keeps a reused large class honest.
        in_.Need(count, "member values");
        CountValues(count, in_.Position());
        object.members.resize(count);
        for (size_t i = 0; i < count; ++i) {
            // A member declared primitive is stored as its bare value with no record type byte.
            // Sending it to ReadSlot would take the first data byte for a record type.
            if (info.hasMemberTypes && info.memberTypes[i].binaryType == NrbfBinaryType::Primitive) {
                object.members[i] = ReadPrimitive(info.memberTypes[i].primitiveType);
                continue;
            }
            // Class records without types say nothing about their members, so each slot accepts
            // any object or typed primitive, and the record byte alone decides.
            const unsigned allowed = info.hasMemberTypes ? SlotKindOf(info.memberTypes[i]) : kAnyObject;
            SlotRead read = ReadSlot(allowed, 1, depth);
            if (read.isReference)
                pending_.push_back({&object, false, i, read.referenceId, read.offset, read.allowed});
            object.members[i] = std::move(read.value);
        }
    }

    // One member value or array element (or a run of null elements, at most maxNulls long).
    SlotRead ReadSlot(unsigned allowed, int32_t maxNulls, int depth) {
        // Repeats only when a library definition stands in front of the value. `read` starts
        // afresh each time, so its offset is that of the record that supplies the value.
        for (;;) {
            SlotRead read;
            read.offset = in_.Position();
            read.allowed = allowed;
            const uint8_t type = in_.U8("record type");
            switch (static_cast<NrbfRecordType>(type)) {
                case NrbfRecordType::BinaryLibrary:
                    ReadLibrary(read.offset);
                    continue;
                case NrbfRecordType::ObjectNull:
                    // The value is returned as constructed, and that untouched state is what
                    // represents null.
                    return read;
                case NrbfRecordType::ObjectNullMultiple256:
                case NrbfRecordType::ObjectNullMultiple: {
                    if ((allowed & kNullRun) == 0)
                        Fail(read.offset, RecordLabel(type) + " may only appear inside an array");
                    read.count = type == static_cast<uint8_t>(NrbfRecordType::ObjectNullMultiple256)
                                     ? int32_t{in_.U8("null count")}
                                     : in_.I32("null count");
                    // The lower bound matters too: a negative count would become an enormous
                    // size_t in CountValues, and a zero would fill no slot.
                    if (read.count < 1 || read.count > maxNulls) {
                        Fail(read.offset, "run of " + Num(read.count) + " nulls where " + Num(maxNulls) +
                                              " array slot(s) are left");
                    }
                    return read;
                }
                case NrbfRecordType::MemberReference:
                    read.isReference = true;
                    read.referenceId = in_.I32("reference id");
                    // Marks the slot as an object while the pointer is still open; the caller must
                    // queue the reference for Run to fill it in.
                    read.value.kind = NrbfValue::Kind::Object;
                    return read;
                case NrbfRecordType::MemberPrimitiveTyped:
                    if ((allowed & kPrimitiveTyped) == 0) {
                        Fail(read.offset,
                             "a primitive value stands where the member's type expects an object");
                    }
                    read.value = ReadPrimitive(ReadPrimitiveType("primitive type"));
                    return read;
                default:
                    break;
            }
            if (!IsObjectRecord(type))
                Fail(read.offset, RecordLabel(type) + " cannot stand as a member or element");
            // Refuses a misplaced record before its contents are read. For a BinaryArray this is
            // only a first sieve, as its header has not been read yet.
            if ((SlotKindOfRecord(type) & allowed) == 0) {
                Fail(read.offset,
                     RecordLabel(type) + " does not fit the declared type of its member or array");
            }
            const NrbfObject& object = ReadObject(type, read.offset, depth + 1);
            // Settles the BinaryArray case: a string array in a slot for primitive arrays passes
            // the test above and is stopped here, once its element type is known.
            if ((SlotKindOf(object) & allowed) == 0) {
                Fail(read.offset,
                     RecordLabel(type) + " does not fit the declared type of its member or array");
            }
            read.value.kind = NrbfValue::Kind::Object;
            read.value.object = &object;
            return read;
        }
    }

    Cursor in_;
    NrbfReader::Limits limits_;
    std::unordered_map<int32_t, std::string> libraries_;
    // Owns all the objects, nested ones included. The pointers in slots, byId_ and pending_ do not
    // own what they point to.
    std::vector<std::unique_ptr<NrbfObject>> objects_;
    std::unordered_map<int32_t, NrbfObject*> byId_;
    // Keyed by the object id of the record that described the class, since ClassWithId refers to
    // it by that id.
    std::unordered_map<int32_t, std::shared_ptr<const NrbfClassInfo>> metadata_;
    // References are resolved once the whole stream is read: they may point forwards, and since
    // resolving only stores a pointer, cycles in the object graph cannot make the reader loop.
    std::vector<PendingReference> pending_;
    size_t valueCount_ = 0;
};

std::string WithOffset(size_t offset, const std::string& message) {
    // Large enough for a 64-bit offset: the fixed text with 20 decimal and 16 hexadecimal digits
    // comes to 58 characters. Offset 26 gives "at byte offset 26 (0x1A): ".
    char where[64];
    std::snprintf(where, sizeof where, "at byte offset %zu (0x%zX): ", offset, offset);
    return where + message;
}

}  // namespace

NrbfReader::Result NrbfReader::Read(std::span<const uint8_t> bytes) {
    return Read(bytes, Limits{});
}

NrbfReader::Result NrbfReader::Read(std::span<const uint8_t> bytes, const Limits& limits) {
    Result result;
    try {
        Parser parser(bytes, limits);
        // Run finishes before emplace begins, so a throw leaves the document empty, and an error
        // never comes with a partly read graph.
        result.document.emplace(parser.Run());
    } catch (const FormatError& error) {
        result.errorOffset = error.offset;
        result.error = WithOffset(error.offset, error.message);
    } catch (const std::bad_alloc&) {
        // Running out of memory is tied to no place in the input, so errorOffset keeps its initial
        // value.
        result.error = "out of memory while reading the stream";
    }
    return result;
}

}  // namespace engine
