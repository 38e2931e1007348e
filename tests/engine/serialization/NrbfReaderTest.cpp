/*
 * Reads .NET binary object streams and checks both outcomes: well-formed input becomes a graph of
 * linked objects, and malformed input is refused with a cause and a byte offset. One stream comes
 * from a reference file; the others are built record by record, with calls in the order the format
 * demands. A table of malformed streams feeds one parameterised test, and excessive nesting has
 * its own.
 */
#include "engine/serialization/NrbfReader.h"

#include <gtest/gtest.h>

#include <functional>

#include "tests/support/ReferenceFiles.h"
#include "tests/support/StreamBuilder.h"

namespace engine {
namespace {

using yandrel::test::StreamBuilder;

// Header, library 2 and the start of a class record 1 "C" with one member of binary type
// `memberType` (whose additional info, if any, the caller appends before the library id).
StreamBuilder OneMemberClass(uint8_t memberType) {
    // The builder stops after the list of member types. For String (1) the caller goes on with the
    // library id, I32(2); for Primitive (0) the primitive type byte comes first, as in
    // U8(1).I32(2) for a Boolean.
    StreamBuilder s;
    s.Header(1).Library(2).ClassStart(1, "C", {"m"}, {memberType});
    return s;
}

TEST(NrbfReader, ReadsAReferenceFileIntoObjectsWithResolvedReferences) {
    const auto bytes = yandrel::test::ReadBytes(yandrel::test::ReferenceDir() / "05_save_3.DATA");
    const NrbfReader::Result result = NrbfReader::Read(bytes);
    ASSERT_TRUE(result.Ok()) << result.error;
    const NrbfDocument& doc = *result.document;
    EXPECT_EQ(doc.Libraries().at(2), "Yandrel, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null");

    const NrbfObject* root = doc.Root();
    ASSERT_TRUE(root->IsClass("Yandrel.PlayerProfileModel"));
    EXPECT_EQ(root->classInfo->libraryId, 2);
    EXPECT_TRUE(root->Member("HasAcceptedGdpr")->IsPrimitive(NrbfPrimitiveType::Boolean));
    const NrbfObject* language = root->Member("ChosenLanguage")->object;
    ASSERT_NE(language, nullptr);
    // The enum value stands inline under a negative id, so ids cannot be assumed to be positive.
    EXPECT_EQ(language->id, -3);
    EXPECT_EQ(language->Member("value__")->AsInt32(), 2);
    EXPECT_EQ(root->Member("SavedLevelId")->object->text, "Lvl_002B");

    const NrbfObject* list = root->Member("AcceptedDecisionsId")->object;
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->classInfo->isSystemClass);
    // A .NET list's backing array can be longer than its contents: _size is 3 while _items has 4
    // slots, the last one null. Code that walks _items has to stop at _size.
    EXPECT_EQ(list->Member("_size")->AsInt32(), 3);
    const NrbfObject* items = list->Member("_items")->object;
    ASSERT_NE(items, nullptr);
    EXPECT_EQ(items, doc.Find(6));
    ASSERT_EQ(items->elements.size(), 4u);
    EXPECT_EQ(items->elements[2].object->text, "dec_002");
    EXPECT_TRUE(items->elements[3].IsNull());
}

TEST(NrbfReader, ResolvesReferencesForwardBackwardAndInCycles) {
    // Object 1 refers to string 5 defined later and to itself.
    StreamBuilder s;
    // Types 1 (String) and 2 (Object) need no additional info, so the library id follows directly.
    // When these references are read, object 5 has not appeared and object 1 is still being
    // filled, so neither link can rely on a finished target.
    s.Header(1).Library(2).ClassStart(1, "Node", {"name", "self"}, {1, 2}).I32(2).Ref(5).Ref(1);
    s.String(5, "later").String(6, "unused").End();
    const NrbfReader::Result result = NrbfReader::Read(s.Bytes());
    ASSERT_TRUE(result.Ok()) << result.error;
    const NrbfObject* root = result.document->Root();
    EXPECT_EQ(root->Member("name")->object->text, "later");
    EXPECT_EQ(root->Member("self")->object, root);
}

TEST(NrbfReader, ReadsUntypedClassRecordsAndPrimitiveArrays) {
    // ClassWithMembers: every value is a record, primitives as MemberPrimitiveTyped.
    StreamBuilder s;
    // Record 3 gives member names without types, so the reader learns each value's kind only from
    // the record byte in front of it.
    s.Header(1).Library(2).U8(3).I32(1).Str("Untyped").I32(3).Str("flag").Str("count").Str("bytes").I32(2);
    s.U8(8).U8(1).U8(1);                             // MemberPrimitiveTyped Boolean true
    s.U8(8).U8(8).I32(-7);                           // MemberPrimitiveTyped Int32 -7
    s.U8(15).I32(3).I32(2).U8(2).Raw({0xAB, 0xCD});  // ArraySinglePrimitive of two Bytes
    s.End();
    const NrbfReader::Result result = NrbfReader::Read(s.Bytes());
    ASSERT_TRUE(result.Ok()) << result.error;
    const NrbfObject* root = result.document->Root();
    EXPECT_TRUE(root->Member("flag")->AsBool());
    EXPECT_EQ(root->Member("count")->AsInt32(), -7);
    const NrbfObject* bytes = root->Member("bytes")->object;
    ASSERT_EQ(bytes->elements.size(), 2u);
    // 0xCD has its top bit set, so a Byte widened as a signed number would not compare equal.
    EXPECT_EQ(bytes->elements[1].bits, 0xCDu);
}

TEST(NrbfReader, ExpandsNullRunsOfEveryForm) {
    StreamBuilder s;
    s.Header(1).U8(17).I32(1).I32(300);
    // The single null fills slot 0, the short run (13) slots 1 and 2, the string slot 3, and the
    // long run (14) with its 32-bit count slots 4 to 299: 1 + 2 + 1 + 296 = 300. The checks sit at
    // the ends of the runs, where a miscount would show.
    s.Null().U8(13).U8(2).String(2, "x").U8(14).I32(296).End();
    const NrbfReader::Result result = NrbfReader::Read(s.Bytes());
    ASSERT_TRUE(result.Ok()) << result.error;
    const auto& elements = result.document->Root()->elements;
    ASSERT_EQ(elements.size(), 300u);
    EXPECT_TRUE(elements[2].IsNull());
    EXPECT_EQ(elements[3].object->text, "x");
    EXPECT_TRUE(elements[299].IsNull());
}

// The message is only a fragment to be found in the error text, so the wording around it may
// change without touching the table.
struct BadStream {
    const char* name;
    std::function<StreamBuilder()> build;  // Mark() sets where the fault is
    const char* message;
};

// Mark() stands before the bytes to blame, which need not be where the fault is discovered: an
// undefined reference is certain only once the stream has ended, yet its mark is at the reference.
// In WrongVersion the mark follows 1 + 4 + 4 bytes, so the error must name offset 9, the major
// version.
const BadStream kBadStreams[] = {
    {"Empty", [] { return StreamBuilder().Mark(); }, "stream header needs 1 byte"},
    {"OtherFormat",
     [] {
         // Five bytes are too few for a header, but the error must be about the format and not
         // about missing bytes.
         return StreamBuilder().Mark().Raw({'{', '"', 'a', '"', '}'});
     },
     "not a binary object stream"},
    {"WrongVersion", [] { return StreamBuilder().U8(0).I32(1).I32(-1).Mark().I32(2).I32(0).End(); },
     "unsupported stream version 2.0"},
    {"NoMessageEnd", [] { return StreamBuilder().Header(1).String(1, "x").Mark(); },
     "ends before its MessageEnd"},
    {"TrailingBytes", [] { return StreamBuilder().Header(1).String(1, "x").End().Mark().U8(0); },
     "follow the MessageEnd"},
    {"RootMissing",
     [] { return StreamBuilder().U8(0).Mark().I32(4).I32(-1).I32(1).I32(0).String(1, "x").End(); },
     "root id 4 names no object"},
    {"UnknownRecordType", [] { return StreamBuilder().Header(1).Mark().U8(0xFF).End(); },
     "unknown record (255)"},
    {"MethodCall", [] { return StreamBuilder().Header(1).Mark().U8(21).End(); },
     "MethodCall (21) cannot stand at the top level"},
    {"DuplicateId", [] { return StreamBuilder().Header(1).String(1, "a").Mark().String(1, "b").End(); },
     "object id 1 is defined twice"},
    {"UndefinedReference", [] { return OneMemberClass(1).I32(2).Mark().Ref(99).End(); },
     "object id 99, which the stream never defines"},
    {"MistypedReference", [] { return OneMemberClass(1).I32(2).Mark().Ref(1).End(); },
     "does not fit the member's declared type"},
    {"MistypedInlineRecord", [] { return OneMemberClass(1).I32(2).Mark().U8(17).I32(3).I32(0).End(); },
     "does not fit the declared type"},
    {"UndefinedLibrary",
     [] { return StreamBuilder().Header(1).ClassStart(1, "C", {"m"}, {0}).U8(8).Mark().I32(7); },
     "library id 7 is used before"},
    {"UnknownMetadata", [] { return StreamBuilder().Header(1).U8(1).I32(1).Mark().I32(42).End(); },
     "metadata of object id 42"},
    {"StringBeyondEnd",
     [] {
         return StreamBuilder().Header(1).U8(6).I32(1).U8(0x7F).Mark().Raw({'a', 'b'});
     },
     "string value needs 127 byte(s) but only 2 are left"},
    {"OverlongLengthPrefix",
     [] {
         // Each prefix byte carries seven bits and a continuation flag, so five bytes already hold
         // 35 bits. The fault is placed at the start of the prefix, not where the limit is passed.
         return StreamBuilder().Header(1).U8(6).I32(1).Mark().Raw({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01});
     },
     "length prefix exceeds 31 bits"},
    {"MemberCountBeyondEnd",
     [] { return StreamBuilder().Header(1).U8(5).I32(1).Str("C").Mark().I32(1000000).End(); },
     "member count 1000000 cannot fit"},
    {"NegativeArrayLength", [] { return StreamBuilder().Header(1).U8(17).I32(1).Mark().I32(-1).End(); },
     "array length is negative"},
    {"HugeArrayOfNulls",
     [] {
         // A five-byte null run claims 2147483647 slots. The error must stand at the run, not at
         // the array length before it.
         return StreamBuilder().Header(1).U8(17).I32(1).I32(0x7FFFFFFF).Mark().U8(14).I32(0x7FFFFFFF).End();
     },
     "more than 1048576 values"},
    {"NullRunPastArrayEnd",
     [] { return StreamBuilder().Header(1).U8(17).I32(1).I32(2).Mark().U8(13).U8(3).End(); },
     "run of 3 nulls where 2 array slot(s) are left"},
    {"NullRunAsMember", [] { return OneMemberClass(1).I32(2).Mark().U8(13).U8(1).End(); },
     "may only appear inside an array"},
    {"PrimitiveInStringArray",
     [] { return StreamBuilder().Header(1).U8(17).I32(1).I32(1).Mark().U8(8).U8(8).I32(1).End(); },
     "primitive value stands where"},
    {"BooleanNotZeroOrOne", [] { return OneMemberClass(0).U8(1).I32(2).Mark().U8(2).End(); },
     "Boolean value 2"},
    {"BadPrimitiveType", [] { return OneMemberClass(0).Mark().U8(18).I32(2).End(); },
     "member primitive type 18 is not a primitive type"},
    {"BadBinaryType",
     [] { return StreamBuilder().Header(1).Library(2).U8(5).I32(1).Str("C").I32(1).Str("m").Mark().U8(9); },
     "member binary type 9"},
    {"RectangularArray",
     [] { return StreamBuilder().Header(1).U8(7).I32(1).Mark().U8(2).I32(2).I32(1).I32(1).U8(1).End(); },
     "multi-dimensional arrays"},
};

class BadStreamTest : public ::testing::TestWithParam<BadStream> {};

TEST_P(BadStreamTest, IsRejectedWithOffsetAndCause) {
    const StreamBuilder stream = GetParam().build();
    const size_t offset = stream.MarkedOffset();
    const NrbfReader::Result result = NrbfReader::Read(stream.Bytes());
    ASSERT_FALSE(result.Ok());
    EXPECT_EQ(result.errorOffset, offset) << result.error;
    EXPECT_NE(result.error.find(GetParam().message), std::string::npos) << result.error;
    EXPECT_NE(result.error.find("byte offset " + std::to_string(offset)), std::string::npos) << result.error;
}

// The name becomes part of the test's name, so each entry needs a unique one made of letters and
// digits, without spaces or hyphens.
INSTANTIATE_TEST_SUITE_P(NrbfReader, BadStreamTest, ::testing::ValuesIn(kBadStreams),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(NrbfReader, DeepNestingIsRejectedNotRecursedInto) {
    // Class records nested inline 10000 deep, each holding the next in an Object member.
    StreamBuilder s;
    s.Header(1).Library(2);
    // I32(2) is the library id that completes each class description, so the next record begins as
    // its member value. Apart from its depth the stream is well formed, so nothing but a depth
    // limit can refuse it.
    for (int i = 1; i <= 10000; ++i) s.ClassStart(i, "N", {"next"}, {2}).I32(2);
    s.Null().End();
    const NrbfReader::Result result = NrbfReader::Read(s.Bytes());
    ASSERT_FALSE(result.Ok());
    EXPECT_NE(result.error.find("nested deeper than 64"), std::string::npos) << result.error;
}

}  // namespace
}  // namespace engine
