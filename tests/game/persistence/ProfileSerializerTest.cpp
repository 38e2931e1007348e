/*
 * Checks that a player's profile is read from its binary form and written back without loss.
 * Reference files are compared with the JSON beside them and must come out of the writer byte for
 * byte; streams built by hand cover record layouts and orders that a valid file may also use.
 * Damaged input must end in one of three outcomes: a profile, a well-formed stream that is not a
 * profile, or an error that names a byte offset.
 */
#include "game/persistence/ProfileSerializer.h"

#include <gtest/gtest.h>


#include "engine/serialization/NrbfWriter.h"
#include "tests/support/JsonProbe.h"
#include "tests/support/ReferenceFiles.h"
#include "tests/support/StreamBuilder.h"

namespace yandrel {
namespace {

using Outcome = ProfileSerializer::ReadResult::Outcome;
using test::ReadBytes;
using test::ReferenceDir;

// Holds the list twice: in the profile with the capacity and version of the file, and as bare
// entries from which a test can build the copy a game's save would make. The entries are empty for
// an absent list as well as for an empty one; only the profile's optional tells the two apart.
struct Expected {
    PlayerProfileModel profile;  // with the list as the reference file holds it
    std::vector<std::optional<std::string>> entries;
};

// The .json beside each reference file, decoded independently of the code under test.
Expected LoadExpected(const std::string& name) {
    const auto json = test::JsonProbe::FromFile(ReferenceDir() / (name + ".json"));
    Expected expected;
    PlayerProfileModel& p = expected.profile;
    p.HasAcceptedGdpr = json.Flag("/fields/HasAcceptedGdpr");
    p.HasChosenLanguage = json.Flag("/fields/HasChosenLanguage");
    p.ChosenLanguage = static_cast<Language>(json.Integer("/fields/ChosenLanguage"));
    p.HasSavedInTutorial = json.Flag("/fields/HasSavedInTutorial");
    // Asked apart from IsNull, so that a key missing from the JSON fails here instead of passing
    // for a null string.
    EXPECT_TRUE(json.Has("/fields/SavedLevelId")) << name;
    if (!json.IsNull("/fields/SavedLevelId")) p.SavedLevelId = json.Text("/fields/SavedLevelId");
    EXPECT_TRUE(json.Has("/fields/AcceptedDecisionsId")) << name;
    if (!json.IsNull("/fields/AcceptedDecisionsId")) {
        const std::string entries = "/fields/AcceptedDecisionsId";
        EXPECT_TRUE(json.IsList(entries)) << name;
        for (size_t i = 0; i < json.Size(entries); ++i) {
            const std::string entry = entries + "/" + std::to_string(i);
            // A null inside the list is kept as an entry without a value: it takes up a position
            // and counts towards the size.
            expected.entries.push_back(json.IsNull(entry) ? std::nullopt
                                                          : std::optional<std::string>(json.Text(entry)));
        }
        StringListData list;
        list.items = expected.entries;
        // The JSON states the count separately, which catches a list of entries that is itself
        // incomplete.
        EXPECT_EQ(static_cast<size_t>(json.Integer("/list_count")), list.items.size());
        // Capacity and version say nothing about the decisions, but they are stored in the file,
        // so the same bytes cannot be written without them.
        list.capacity = static_cast<int32_t>(json.Integer("/list_capacity"));
        list.version = static_cast<int32_t>(json.Integer("/list_version"));
        p.AcceptedDecisionsId = list;
    }
    return expected;
}

// The parameter is a file name without its extension; the tests add .DATA for the bytes and
// LoadExpected adds .json for the values.
class ReferenceFile : public ::testing::TestWithParam<std::string> {};

TEST_P(ReferenceFile, ReadsTheValuesOfItsJson) {
    const auto result = ProfileSerializer::Read(ReadBytes(ReferenceDir() / (GetParam() + ".DATA")));
    ASSERT_EQ(result.outcome, Outcome::Profile) << result.error;
    EXPECT_EQ(*result.profile, LoadExpected(GetParam()).profile);
}

// Goes from bytes to bytes, so it also covers what a comparison of values could miss, such as
// record order and unused slots.
TEST_P(ReferenceFile, WritingWhatWasReadReproducesTheFile) {
    const std::vector<uint8_t> file = ReadBytes(ReferenceDir() / (GetParam() + ".DATA"));
    const auto result = ProfileSerializer::Read(file);
    ASSERT_EQ(result.outcome, Outcome::Profile) << result.error;
    EXPECT_EQ(ProfileSerializer::Write(*result.profile), file);
}

// Replaces the list with a copy, whose capacity is its count and whose version is 0 whatever the
// file had. The profile must survive that, and both numbers are checked on their own at the end.
TEST_P(ReferenceFile, AGameMadeCopyOfItsValuesReadsBackEqual) {
    PlayerProfileModel profile = LoadExpected(GetParam()).profile;
    if (profile.AcceptedDecisionsId) {
        profile.AcceptedDecisionsId = StringListData::CopyOf(profile.AcceptedDecisionsId->items);
    }
    const auto result = ProfileSerializer::Read(ProfileSerializer::Write(profile));
    ASSERT_EQ(result.outcome, Outcome::Profile) << result.error;
    EXPECT_EQ(*result.profile, profile);
    if (profile.AcceptedDecisionsId) {
        EXPECT_EQ(result.profile->AcceptedDecisionsId->capacity,
                  static_cast<int32_t>(profile.AcceptedDecisionsId->Count()));
        EXPECT_EQ(result.profile->AcceptedDecisionsId->version, 0);
    }
}

// Runs from no bytes at all up to the file without its last byte, so even the smallest loss at the
// end has to be noticed. The assertions stop at the first prefix that fails instead of reporting
// thousands.
TEST_P(ReferenceFile, EveryPrefixIsRejectedWithAnOffset) {
    const std::vector<uint8_t> file = ReadBytes(ReferenceDir() / (GetParam() + ".DATA"));
    for (size_t length = 0; length < file.size(); ++length) {
        const auto result = ProfileSerializer::Read(std::span(file.data(), length));
        ASSERT_EQ(result.outcome, Outcome::Error) << "prefix of " << length << " bytes";
        ASSERT_NE(result.error.find("byte offset"), std::string::npos) << result.error;
    }
}

// Any single damaged byte must give a result, never an escaping exception or a crash; what the
// result is depends on the byte (a changed letter in a string is still a profile).
TEST_P(ReferenceFile, SingleByteDamageNeverEscapes) {
    const std::vector<uint8_t> file = ReadBytes(ReferenceDir() / (GetParam() + ".DATA"));
    for (size_t i = 0; i < file.size(); ++i) {
        // The two extremes of a byte and the two values on either side of its highest bit.
        for (const uint8_t replacement : {uint8_t{0x00}, uint8_t{0x7F}, uint8_t{0x80}, uint8_t{0xFF}}) {
            // Starts from the intact file each time, so at most one byte differs. Where the byte
            // already has the replacement value, the file is unchanged and still a profile.
            std::vector<uint8_t> damaged = file;
            damaged[i] = replacement;
            const auto result = ProfileSerializer::Read(damaged);
            if (result.outcome == Outcome::Error) {
                EXPECT_FALSE(result.error.empty());
            } else if (result.outcome == Outcome::Profile) {
                // A profile read from damaged bytes must still be one the writer can store. Both
                // sides are optionals, so a second read that gives no profile fails the comparison
                // too.
                EXPECT_EQ(ProfileSerializer::Read(ProfileSerializer::Write(*result.profile)).profile,
                          result.profile);
            }
        }
    }
}

// The file names become test names, and GoogleTest accepts only letters, digits and underscores
// there, without duplicates.
INSTANTIATE_TEST_SUITE_P(All, ReferenceFile, ::testing::ValuesIn(test::ReferenceNames()),
                         [](const auto& info) { return info.param; });
// A clone without the reference folder reports it here, by name, instead of running nothing.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(ReferenceFile);

TEST(ProfileSerializer, ReferenceFilesArePresent) {
    EXPECT_GE(test::ReferenceNames().size(), 9u) << "reference profiles missing in " << ReferenceDir();
}

// Writes from the JSON's values without calling the reader, so a mistake made alike in reading and
// writing cannot cancel itself out.
TEST(ProfileSerializer, GameMadeSavesMatchTheReferenceByteForByte) {
    // 12, 13 and 17 hold lists made as copies, which is what the game's save makes.
    for (const std::string name :
         {"12_copy_ctor_3", "13_copy_ctor_empty", "17_empty_strings", "01_fresh", "02_lang_cz"}) {
        SCOPED_TRACE(name);
        Expected expected = LoadExpected(name);
        // Overrides the capacity and version from the JSON with those of a fresh copy; a file
        // without a list keeps it absent.
        if (expected.profile.AcceptedDecisionsId) {
            expected.profile.AcceptedDecisionsId = StringListData::CopyOf(expected.entries);
        }
        EXPECT_EQ(ProfileSerializer::Write(expected.profile), ReadBytes(ReferenceDir() / (name + ".DATA")));
    }
}

// Ties the model's defaults to the reference file: a field given another default value would fail
// here.
TEST(ProfileSerializer, FreshProfileHasEveryFieldAtZero) {
    const auto result = ProfileSerializer::Read(ReadBytes(ReferenceDir() / "01_fresh.DATA"));
    ASSERT_EQ(result.outcome, Outcome::Profile);
    EXPECT_EQ(*result.profile, PlayerProfileModel{});
}

// No list and a list of no entries are different states, and they must differ both after a round
// trip and in the bytes written.
TEST(ProfileSerializer, EmptyListDiffersFromAbsentList) {
    PlayerProfileModel withEmpty;
    withEmpty.AcceptedDecisionsId = StringListData::CopyOf(std::vector<std::string>{});
    const auto result = ProfileSerializer::Read(ProfileSerializer::Write(withEmpty));
    ASSERT_EQ(result.outcome, Outcome::Profile);
    ASSERT_TRUE(result.profile->AcceptedDecisionsId.has_value());
    EXPECT_EQ(result.profile->AcceptedDecisionsId->Count(), 0u);
    EXPECT_NE(ProfileSerializer::Write(withEmpty), ProfileSerializer::Write(PlayerProfileModel{}));
}

TEST(ProfileSerializer, LongRunsOfNullSlotsRoundTrip) {
    // 300 unused slots need the long null-run record; 255 the short one.
    for (const int32_t capacity : {256, 301}) {
        PlayerProfileModel profile;
        // One entry is used, so a capacity of 256 leaves 255 empty slots, the most that one byte
        // can count, and 301 leaves 300, which needs the wider count.
        profile.AcceptedDecisionsId = StringListData{{"dec_000"}, capacity, 1};
        const auto result = ProfileSerializer::Read(ProfileSerializer::Write(profile));
        ASSERT_EQ(result.outcome, Outcome::Profile) << result.error;
        EXPECT_EQ(*result.profile, profile);
    }
}

// Taken from the serializer, so the streams built here carry exactly the class name the reader
// looks for.
constexpr const char* kListClass = ProfileSerializer::STRING_LIST_CLASS_NAME;

// The profile's class record up to its first value, with member types, in library `lib`.
void ProfileClassRecord(test::StreamBuilder& s, int32_t id, int32_t lib) {
    s.ClassStart(id, "Yandrel.PlayerProfileModel",
                 {"HasAcceptedGdpr", "HasChosenLanguage", "ChosenLanguage", "HasSavedInTutorial",
                  "SavedLevelId", "AcceptedDecisionsId"},
                 {0, 0, 4, 0, 1, 3});
    // Extra type details follow in member order: one byte for each flag, name and library for the
    // language, the name alone for the list; the level id, a string, needs none. The last number
    // is the library of the profile's own class. The caller must write the six values next.
    s.U8(1).U8(1).Str("Yandrel.Language").I32(lib).U8(1).Str(kListClass).I32(lib);
}

// Refers to the array of items by id only, so the array may come before or after this record. The
// size is the number of entries in use; the array's own length is the capacity.
void ListRecord(test::StreamBuilder& s, int32_t id, int32_t itemsId, int32_t size, int32_t version) {
    s.ClassStart(id, kListClass, {"_items", "_size", "_version"}, {6, 0, 0}, true).U8(8).U8(8);
    s.Ref(itemsId).I32(size).I32(version);
}

ProfileSerializer::ReadResult ReadStream(const test::StreamBuilder& s) {
    return ProfileSerializer::Read(s.Bytes());
}

// The profile is object 1, named as the root by the header, although it is written last. The
// reader has to start from that id and not from the first object it meets.
TEST(ProfileSerializer, AcceptsReferencedObjectsFirstSharedStringsAndReusedClassMetadata) {
    test::StreamBuilder s;
    s.Header(1).Library(7, "Yandrel, Version=1.2.0.0, Culture=neutral, PublicKeyToken=null");
    // The list's array, with the level id's string, written before anything refers to it.
    s.U8(17).I32(40).I32(3).String(41, "Lvl_009").String(42, "dec_b").Null();
    // An unrelated list and language value whose class metadata the profile's records reuse.
    ListRecord(s, 50, 51, 0, 0);
    // The array that list 50 has already referred to, so this stream holds a forward reference as
    // well as backward ones.
    s.U8(17).I32(51).I32(0);
    s.ClassStart(30, "Yandrel.Language", {"value__"}, {0}).U8(8).I32(7).I32(0);
    // Object 20 borrows the member names and types of object 50 and brings only values: the items
    // in array 40, size 2, version 5. That array has three slots, hence capacity 3 with two
    // entries.
    s.U8(1).I32(20).I32(50).Ref(40).I32(2).I32(5);  // the profile's list: ClassWithId
    ProfileClassRecord(s, 1, 7);
    s.U8(1).U8(0);
    s.U8(1).I32(-9).I32(30).I32(1);  // ChosenLanguage: ClassWithId of the language's metadata
    s.U8(1);
    // String 41 is also the first slot of the array, so one string object serves as the level id
    // and as a decision.
    s.Ref(41).Ref(20).End();

    const auto result = ReadStream(s);
    ASSERT_EQ(result.outcome, Outcome::Profile) << result.error;
    PlayerProfileModel expected;
    expected.HasAcceptedGdpr = true;
    expected.ChosenLanguage = Language::Czech;
    expected.HasSavedInTutorial = true;
    expected.SavedLevelId = "Lvl_009";
    expected.AcceptedDecisionsId = StringListData{{"Lvl_009", "dec_b"}, 3, 5};
    EXPECT_EQ(*result.profile, expected);
}

// A class record without member types obliges each value to carry its own, and the reader must
// accept that form for the profile and for the language inside it.
TEST(ProfileSerializer, AcceptsUntypedRecordsAndNullRunsInsideTheUsedEntries) {
    test::StreamBuilder s;
    s.Header(1).Library(2);
    s.U8(3).I32(1).Str("Yandrel.PlayerProfileModel").I32(6);
    for (const char* name : {"HasAcceptedGdpr", "HasChosenLanguage", "ChosenLanguage", "HasSavedInTutorial",
                             "SavedLevelId", "AcceptedDecisionsId"}) {
        s.Str(name);
    }
    s.I32(2);
    // Each flag is a record of three bytes here: the record's kind, the value's type and the
    // value. The first is false, the second true.
    s.U8(8).U8(1).U8(0).U8(8).U8(1).U8(1);
    s.U8(3).I32(-3).Str("Yandrel.Language").I32(1).Str("value__").I32(2).U8(8).U8(8).I32(2);
    s.U8(8).U8(1).U8(0);
    // No level id, then a reference to list 4, which is written only after the profile.
    s.Null().Ref(4);
    // Size 3 takes in the two leading nulls and dec_a, so those nulls are entries without a value.
    // The slots add up as 2 + 1 + 597 = 600, and the last 597 show only in the capacity.
    ListRecord(s, 4, 5, 3, 9);
    // Two leading nulls in the long form although the short one would do, then 597 unused slots.
    s.U8(17).I32(5).I32(600).U8(14).I32(2).String(6, "dec_a").U8(14).I32(597).End();

    const auto result = ReadStream(s);
    ASSERT_EQ(result.outcome, Outcome::Profile) << result.error;
    EXPECT_TRUE(result.profile->HasChosenLanguage);
    EXPECT_EQ(result.profile->ChosenLanguage, Language::English);
    EXPECT_FALSE(result.profile->SavedLevelId.has_value());
    const StringListData expected{{std::nullopt, std::nullopt, "dec_a"}, 600, 9};
    EXPECT_EQ(result.profile->AcceptedDecisionsId, expected);
}

TEST(ProfileSerializer, AnotherRootObjectIsNotAProfile) {
    test::StreamBuilder string;
    string.Header(1).String(1, "hello").End();
    test::StreamBuilder array;
    array.Header(3).U8(17).I32(3).I32(0).End();
    test::StreamBuilder otherClass;
    otherClass.Header(1)
        .Library(2)
        .ClassStart(1, "Yandrel.Settings", {"Volume"}, {0})
        .U8(8)
        .I32(2)
        .I32(5)
        .End();
    // Each header names the stream's one object as the root, so the streams are sound and only the
    // kind of root differs: a string, an array and a class of another name.
    for (const auto* stream : {&string, &array, &otherClass}) {
        const auto result = ReadStream(*stream);
        EXPECT_EQ(result.outcome, Outcome::NotAProfile) << result.error;
        EXPECT_FALSE(result.profile.has_value());
    }
}

// Damage to a well-formed file (05_save_3) at a known offset of its dump.
struct Patch {
    const char* name;
    size_t offset;
    // Written over the bytes in place; the length of the file and the offsets after it do not
    // move.
    std::vector<uint8_t> bytes;
    Outcome outcome;
    const char* message;
};

// The offsets hold for this one reference file. Numbers are little-endian: {5, 0, 0, 0} at 0x26B
// makes _size 5, while the same bytes four earlier, at 0x267, make _items refer to object 5, the
// list itself. Four bytes of 0xFF read as -1. Each renaming changes one letter, so the length
// stored before the name still fits. Renaming the root gives another kind of object; renaming a
// class inside the profile is an error.
const Patch kPatches[] = {
    {"RootClassRenamed", 0x74, {'X'}, Outcome::NotAProfile, ""},
    {"FlagDeclaredAsByte", 0xE4, {2}, Outcome::Error, "HasAcceptedGdpr is not a Boolean"},
    {"MemberRenamed", 0xC9, {'x'}, Outcome::Error, "has no member SavedLevelId"},
    {"LanguageClassRenamed", 0x197, {'X'}, Outcome::Error, "ChosenLanguage is not a Yandrel.Language"},
    {"ListClassRenamed", 0x1C8, {'X'}, Outcome::Error, "not a list of strings"},
    {"SizeAboveCapacity", 0x26B, {5, 0, 0, 0}, Outcome::Error, "_size 5 does not fit its capacity 4"},
    {"NegativeSize", 0x26B, {0xFF, 0xFF, 0xFF, 0xFF}, Outcome::Error, "_size -1 does not fit"},
    {"ItemsRefersBackToTheList",
     0x267,
     {5, 0, 0, 0},
     Outcome::Error,
     "does not fit the member's declared type"},
};

class PatchedReference : public ::testing::TestWithParam<Patch> {};

TEST_P(PatchedReference, GivesTheRightOutcome) {
    std::vector<uint8_t> bytes = ReadBytes(ReferenceDir() / "05_save_3.DATA");
    // std::copy checks no bounds, so a new patch must lie wholly inside the file.
    std::copy(GetParam().bytes.begin(), GetParam().bytes.end(),
              bytes.begin() + static_cast<long>(GetParam().offset));
    const auto result = ProfileSerializer::Read(bytes);
    EXPECT_EQ(result.outcome, GetParam().outcome) << result.error;
    EXPECT_NE(result.error.find(GetParam().message), std::string::npos) << result.error;
    // Only an error has to name a place; a root of another class is no damage to point at.
    if (GetParam().outcome == Outcome::Error) {
        EXPECT_NE(result.error.find("byte offset"), std::string::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(ProfileSerializer, PatchedReference, ::testing::ValuesIn(kPatches),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace yandrel
