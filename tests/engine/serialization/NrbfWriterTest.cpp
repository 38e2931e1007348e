/*
 * Compares the stream writer's output with exact bytes and reads it back to confirm that the
 * values survive. A stream starts with a header naming the root id, goes on with records and
 * closes with the message end, which the reader requires. Ids are handed out in the order they are
 * drawn, so the order of calls decides the bytes.
 */
#include "engine/serialization/NrbfWriter.h"

#include <gtest/gtest.h>

#include "engine/serialization/NrbfReader.h"

namespace engine {
namespace {

// One null is the single byte 0x0A, counts from 2 to 255 follow 0x0D in one byte, and larger ones
// follow 0x0E as a little-endian 32-bit number, so 256 becomes 00 01 00 00. Zero nulls must write
// nothing.
TEST(NrbfWriter, NullRunsTakeTheirShortestForm) {
    struct Case {
        int32_t count;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {0, {}}, {1, {0x0A}}, {2, {0x0D, 0x02}}, {255, {0x0D, 0xFF}}, {256, {0x0E, 0x00, 0x01, 0x00, 0x00}},
    };
    for (const Case& c : cases) {
        NrbfWriter writer;
        writer.WriteNullRun(c.count);
        EXPECT_EQ(writer.Bytes(), c.bytes) << c.count << " nulls";
    }
}

TEST(NrbfWriter, StringArrayDrawsIdsForPresentItemsOnlyAndReadsBack) {
    NrbfWriter writer;
    // Drawn before anything is written, because the header has to name the root.
    const int32_t arrayId = writer.NextObjectId();
    writer.WriteHeader(arrayId);
    const std::vector<std::optional<std::string>> items = {std::nullopt, "a", std::nullopt, std::nullopt,
                                                           "b"};
    writer.WriteStringArray(arrayId, items);
    writer.WriteMessageEnd();
    EXPECT_EQ(writer.NextObjectId(), 4);  // 1 the array, 2 and 3 its strings

    const NrbfReader::Result result = NrbfReader::Read(writer.Bytes());
    ASSERT_TRUE(result.Ok()) << result.error;
    const auto& elements = result.document->Root()->elements;
    ASSERT_EQ(elements.size(), items.size());
    EXPECT_EQ(elements[1].object->id, 2);
    EXPECT_EQ(elements[4].object->text, "b");
    // Slot 3 is the second null of a run of two; a run counted short would also shift "b" out of
    // slot 4.
    EXPECT_TRUE(elements[3].IsNull());
}

// The platform's runtime has one object for every empty string, so a stream names it once and
// refers back to it; other equal strings are separate objects.
TEST(NrbfWriter, EveryEmptyStringAfterTheFirstIsAReferenceToIt) {
    NrbfWriter writer;
    const int32_t arrayId = writer.NextObjectId();
    writer.WriteHeader(arrayId);
    // Both "" and "a" repeat, which shows that only emptiness leads to sharing, not equal content.
    const std::vector<std::optional<std::string>> items = {"", "a", std::nullopt, "", "a", ""};
    writer.WriteStringArray(arrayId, items);
    writer.WriteMessageEnd();

    const std::vector<uint8_t> expected = {
        0x00, 0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x00, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x00, 0x11, 0x01, 0x00, 0x00, 0x00, 0x06, 0x00, 0x00, 0x00,  // the array, 6 slots
        0x06, 0x02, 0x00, 0x00, 0x00, 0x00,                                            // [0] "" as object 2
        0x06, 0x03, 0x00, 0x00, 0x00, 0x01, 'a',                                       // [1] "a" as object 3
        0x0A,                                                                          // [2] null
        0x09, 0x02, 0x00, 0x00, 0x00,             // [3] the empty string again
        0x06, 0x04, 0x00, 0x00, 0x00, 0x01, 'a',  // [4] another "a": a new object
        0x09, 0x02, 0x00, 0x00, 0x00,             // [5]
        0x0B};
    EXPECT_EQ(writer.Bytes(), expected);
    // Ids 1 to 4 went to the array, the empty string and the two "a" strings; back references draw
    // none.
    EXPECT_EQ(writer.NextObjectId(), 5);

    const NrbfReader::Result result = NrbfReader::Read(writer.Bytes());
    ASSERT_TRUE(result.Ok()) << result.error;
    const auto& elements = result.document->Root()->elements;
    ASSERT_EQ(elements.size(), items.size());
    EXPECT_EQ(elements[3].object, elements[0].object);
    EXPECT_EQ(elements[5].object->text, "");
}

TEST(NrbfWriter, LongStringsGetMultiByteLengthPrefixes) {
    NrbfWriter writer;
    writer.WriteHeader(1);
    // The length prefix starts at byte 22, after 17 bytes of header, 1 of record type and 4 of
    // object id.
    writer.WriteObjectString(1, std::string(300, 'x'));
    writer.WriteMessageEnd();
    // 300 = 0b10'0101100: low seven bits with the continuation bit, then the rest.
    EXPECT_EQ(writer.Bytes()[22], 0xAC);
    // 300 is 2 * 128 + 44, so this byte holds 2, and its clear top bit ends the prefix.
    EXPECT_EQ(writer.Bytes()[23], 0x02);
    const NrbfReader::Result result = NrbfReader::Read(writer.Bytes());
    ASSERT_TRUE(result.Ok()) << result.error;
    EXPECT_EQ(result.document->Root()->text.size(), 300u);
}

}  // namespace
}  // namespace engine
