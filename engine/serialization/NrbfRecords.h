// MS-NRBF (binary object stream) reader and writer: the object model that NrbfReader builds
// from a stream and that NrbfWriter's callers describe their class records with.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

enum class NrbfRecordType : uint8_t {
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
    MethodCall = 21,
    MethodReturn = 22,
};

enum class NrbfBinaryType : uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

enum class NrbfPrimitiveType : uint8_t {
    None = 0,
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
    Null = 17,
    String = 18,
};

// The declared type of one member of a class record.
struct NrbfMemberType {
    NrbfBinaryType binaryType = NrbfBinaryType::Object;
    NrbfPrimitiveType primitiveType = NrbfPrimitiveType::None;  // Primitive and PrimitiveArray
    std::string className;                                      // SystemClass and Class
    int32_t libraryId = 0;                                      // Class

    bool operator==(const NrbfMemberType&) const = default;
};

// Class metadata as carried by a class record; records with ClassWithId share it.
struct NrbfClassInfo {
    std::string name;
    std::vector<std::string> memberNames;
    // Empty when the record carried no member types (ClassWithMembers, SystemClassWithMembers):
    // then every member value is a full record.
    std::vector<NrbfMemberType> memberTypes;
    bool hasMemberTypes = true;
    bool isSystemClass = false;
    int32_t libraryId = 0;  // meaningless for system classes
};

struct NrbfObject;

// One member value or array element.
struct NrbfValue {
    enum class Kind : uint8_t { Null, Primitive, Object };

    Kind kind = Kind::Null;
    NrbfPrimitiveType primitiveType = NrbfPrimitiveType::None;
    // Integers, booleans, dates and time spans as their raw 64 bits (signed ones sign-extended);
    // Single and Double as their IEEE bit pattern.
    uint64_t bits = 0;
    std::string text;                    // Char (UTF-8) and Decimal (its decimal text)
    const NrbfObject* object = nullptr;  // Kind::Object, references already resolved

    bool IsNull() const { return kind == Kind::Null; }
    bool IsPrimitive(NrbfPrimitiveType type) const {
        return kind == Kind::Primitive && primitiveType == type;
    }
    bool AsBool() const { return bits != 0; }
    int32_t AsInt32() const { return static_cast<int32_t>(static_cast<uint32_t>(bits)); }
};

struct NrbfObject {
    enum class Kind : uint8_t { Class, String, Array };
    // What an array record declared its elements to be.
    enum class ElementType : uint8_t { Object, String, Primitive };

    Kind kind = Kind::Class;
    int32_t id = 0;
    size_t offset = 0;  // where its record starts in the stream, for error messages

    // Kind::Class
    std::shared_ptr<const NrbfClassInfo> classInfo;
    std::vector<NrbfValue> members;  // in the order of classInfo->memberNames

    // Kind::String
    std::string text;

    // Kind::Array (single dimension; lower bound kept for completeness)
    ElementType elementType = ElementType::Object;
    NrbfPrimitiveType elementPrimitive = NrbfPrimitiveType::None;
    int32_t lowerBound = 0;
    std::vector<NrbfValue> elements;

    bool IsClass(std::string_view className) const {
        return kind == Kind::Class && classInfo && classInfo->name == className;
    }
    // The member with that name, or nullptr when the class has none.
    const NrbfValue* Member(std::string_view name) const;
};

// A whole stream: libraries, every object by id, and the root.
class NrbfDocument {
public:
    NrbfDocument() = default;
    // Objects are handed over whole; ids must be unique (the reader checks that).
    NrbfDocument(int32_t rootId, std::unordered_map<int32_t, std::string> libraries,
                 std::vector<std::unique_ptr<NrbfObject>> objects);
    NrbfDocument(const NrbfDocument&) = delete;
    NrbfDocument& operator=(const NrbfDocument&) = delete;
    NrbfDocument(NrbfDocument&&) = default;
    NrbfDocument& operator=(NrbfDocument&&) = default;

    const NrbfObject* Root() const { return Find(rootId_); }
    const NrbfObject* Find(int32_t id) const;
    const std::unordered_map<int32_t, std::string>& Libraries() const { return libraries_; }

private:
    int32_t rootId_ = 0;
    std::unordered_map<int32_t, std::string> libraries_;
    // Objects live on the heap so the pointers in NrbfValue stay valid when the document moves.
    std::vector<std::unique_ptr<NrbfObject>> objects_;
    std::unordered_map<int32_t, const NrbfObject*> byId_;
};

}  // namespace engine
