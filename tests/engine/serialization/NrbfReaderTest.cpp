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
    EXPECT_EQ(language->id, -3);
    EXPECT_EQ(language->Member("value__")->AsInt32(), 2);
    EXPECT_EQ(root->Member("SavedLevelId")->object->text, "Lvl_002B");

    const NrbfObject* list = root->Member("AcceptedDecisionsId")->object;
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->classInfo->isSystemClass);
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
    s.Header(1).Library(2).U8(3).I32(1).Str("Untyped").I32(3).Str("flag").Str("count").Str("bytes").I32(2);
    s.U8(8).U8(1).U8(1);                   // MemberPrimitiveTyped Boolean true
    s.U8(8).U8(8).I32(-7);                 // MemberPrimitiveTyped Int32 -7
    s.U8(15).I32(3).I32(2).U8(2).Raw({0xAB, 0xCD});  // ArraySinglePrimitive of two Bytes
    s.End();
    const NrbfReader::Result result = NrbfReader::Read(s.Bytes());
    ASSERT_TRUE(result.Ok()) << result.error;
    const NrbfObject* root = result.document->Root();
    EXPECT_TRUE(root->Member("flag")->AsBool());
    EXPECT_EQ(root->Member("count")->AsInt32(), -7);
    const NrbfObject* bytes = root->Member("bytes")->object;
    ASSERT_EQ(bytes->elements.size(), 2u);
    EXPECT_EQ(bytes->elements[1].bits, 0xCDu);
}

TEST(NrbfReader, ExpandsNullRunsOfEveryForm) {
    StreamBuilder s;
    s.Header(1).U8(17).I32(1).I32(300);
    s.Null().U8(13).U8(2).String(2, "x").U8(14).I32(296).End();
    const NrbfReader::Result result = NrbfReader::Read(s.Bytes());
    ASSERT_TRUE(result.Ok()) << result.error;
    const auto& elements = result.document->Root()->elements;
    ASSERT_EQ(elements.size(), 300u);
    EXPECT_TRUE(elements[2].IsNull());
    EXPECT_EQ(elements[3].object->text, "x");
    EXPECT_TRUE(elements[299].IsNull());
}

struct BadStream {
    const char* name;
    std::function<StreamBuilder(size_t& offset)> build;  // sets offset to where the fault starts
    const char* message;
};

const BadStream kBadStreams[] = {
    {"Empty", [](size_t& at) { at = 0; return StreamBuilder(); }, "stream header needs 1 byte"},
    {"OtherFormat", [](size_t& at) { at = 0; StreamBuilder s; s.Raw({'{', '"', 'a', '"', '}'}); return s; },
     "not a binary object stream"},
    {"WrongVersion", [](size_t& at) { at = 9; StreamBuilder s; s.U8(0).I32(1).I32(-1).I32(2).I32(0).End(); return s; },
     "unsupported stream version 2.0"},
    {"NoMessageEnd", [](size_t& at) { StreamBuilder s; s.Header(1).String(1, "x"); at = s.Size(); return s; },
     "ends before its MessageEnd"},
    {"TrailingBytes", [](size_t& at) { StreamBuilder s; s.Header(1).String(1, "x").End(); at = s.Size(); s.U8(0); return s; },
     "follow the MessageEnd"},
    {"RootMissing", [](size_t& at) { at = 1; StreamBuilder s; s.Header(4).String(1, "x").End(); return s; },
     "root id 4 names no object"},
    {"UnknownRecordType", [](size_t& at) { StreamBuilder s; s.Header(1); at = s.Size(); s.U8(0xFF).End(); return s; },
     "unknown record (255)"},
    {"MethodCall", [](size_t& at) { StreamBuilder s; s.Header(1); at = s.Size(); s.U8(21).End(); return s; },
     "MethodCall (21) cannot stand at the top level"},
    {"DuplicateId", [](size_t& at) { StreamBuilder s; s.Header(1).String(1, "a"); at = s.Size(); s.String(1, "b").End(); return s; },
     "object id 1 is defined twice"},
    {"UndefinedReference", [](size_t& at) { StreamBuilder s = OneMemberClass(1); s.I32(2); at = s.Size(); s.Ref(99).End(); return s; },
     "object id 99, which the stream never defines"},
    {"MistypedReference", [](size_t& at) { StreamBuilder s = OneMemberClass(1); s.I32(2); at = s.Size(); s.Ref(1).End(); return s; },
     "does not fit the member's declared type"},
    {"MistypedInlineRecord", [](size_t& at) { StreamBuilder s = OneMemberClass(1); s.I32(2); at = s.Size(); s.U8(17).I32(3).I32(0).End(); return s; },
     "does not fit the declared type"},
    {"UndefinedLibrary", [](size_t& at) {
         StreamBuilder s; s.Header(1).ClassStart(1, "C", {"m"}, {0}).U8(8); at = s.Size(); s.I32(7).I32(0).End(); return s; },
     "library id 7 is used before"},
    {"UnknownMetadata", [](size_t& at) { StreamBuilder s; s.Header(1); s.U8(1).I32(1); at = s.Size(); s.I32(42).End(); return s; },
     "metadata of object id 42"},
    {"StringBeyondEnd", [](size_t& at) { StreamBuilder s; s.Header(1).U8(6).I32(1); at = s.Size() + 1; s.U8(0x7F).Raw({'a', 'b'}); return s; },
     "string value needs 127 byte(s) but only 2 are left"},
    {"OverlongLengthPrefix", [](size_t& at) { StreamBuilder s; s.Header(1).U8(6).I32(1); at = s.Size(); s.Raw({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01}); return s; },
     "length prefix exceeds 31 bits"},
    {"MemberCountBeyondEnd", [](size_t& at) { StreamBuilder s; s.Header(1).U8(5).I32(1).Str("C"); at = s.Size(); s.I32(1000000).End(); return s; },
     "member count 1000000 cannot fit"},
    {"NegativeArrayLength", [](size_t& at) { StreamBuilder s; s.Header(1).U8(17).I32(1); at = s.Size(); s.I32(-1).End(); return s; },
     "array length is negative"},
    {"HugeArrayOfNulls", [](size_t& at) { StreamBuilder s; s.Header(1).U8(17).I32(1).I32(0x7FFFFFFF); at = s.Size(); s.U8(14).I32(0x7FFFFFFF).End(); return s; },
     "more than 1048576 values"},
    {"NullRunPastArrayEnd", [](size_t& at) { StreamBuilder s; s.Header(1).U8(17).I32(1).I32(2); at = s.Size(); s.U8(13).U8(3).End(); return s; },
     "run of 3 nulls where 2 array slot(s) are left"},
    {"NullRunAsMember", [](size_t& at) { StreamBuilder s = OneMemberClass(1); s.I32(2); at = s.Size(); s.U8(13).U8(1).End(); return s; },
     "may only appear inside an array"},
    {"PrimitiveInStringArray", [](size_t& at) { StreamBuilder s; s.Header(1).U8(17).I32(1).I32(1); at = s.Size(); s.U8(8).U8(8).I32(1).End(); return s; },
     "primitive value stands where"},
    {"BooleanNotZeroOrOne", [](size_t& at) { StreamBuilder s = OneMemberClass(0); s.U8(1).I32(2); at = s.Size(); s.U8(2).End(); return s; },
     "Boolean value 2"},
    {"BadPrimitiveType", [](size_t& at) { StreamBuilder s = OneMemberClass(0); at = s.Size(); s.U8(18).I32(2).End(); return s; },
     "member primitive type 18 is not a primitive type"},
    {"BadBinaryType", [](size_t& at) { StreamBuilder s; s.Header(1).Library(2).U8(5).I32(1).Str("C").I32(1).Str("m"); at = s.Size(); s.U8(9); return s; },
     "member binary type 9"},
    {"RectangularArray", [](size_t& at) { StreamBuilder s; s.Header(1).U8(7).I32(1); at = s.Size(); s.U8(2).I32(2).I32(1).I32(1).U8(1).End(); return s; },
     "multi-dimensional arrays"},
};

class BadStreamTest : public ::testing::TestWithParam<BadStream> {};

TEST_P(BadStreamTest, IsRejectedWithOffsetAndCause) {
    size_t offset = 0;
    const StreamBuilder stream = GetParam().build(offset);
    const NrbfReader::Result result = NrbfReader::Read(stream.Bytes());
    ASSERT_FALSE(result.Ok());
    EXPECT_EQ(result.errorOffset, offset) << result.error;
    EXPECT_NE(result.error.find(GetParam().message), std::string::npos) << result.error;
    EXPECT_NE(result.error.find("byte offset " + std::to_string(offset)), std::string::npos) << result.error;
}

INSTANTIATE_TEST_SUITE_P(NrbfReader, BadStreamTest, ::testing::ValuesIn(kBadStreams),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(NrbfReader, DeepNestingIsRejectedNotRecursedInto) {
    // Class records nested inline 10000 deep, each holding the next in an Object member.
    StreamBuilder s;
    s.Header(1).Library(2);
    for (int i = 1; i <= 10000; ++i) s.ClassStart(i, "N", {"next"}, {2}).I32(2);
    s.Null().End();
    const NrbfReader::Result result = NrbfReader::Read(s.Bytes());
    ASSERT_FALSE(result.Ok());
    EXPECT_NE(result.error.find("nested deeper than 64"), std::string::npos) << result.error;
}

}  // namespace
}  // namespace engine
