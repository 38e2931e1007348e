/*
 * Checks how the details of a saved game survive a trip through a JSON file, and which files are
 * refused. One test passes a value through Now, Write and Read, then compares the result with
 * several profiles through Describes. The other gives Read a missing file, damaged texts and one
 * with a higher version number. Each test has its own temporary folder, so counting the entries
 * there shows whether Read created, moved or deleted a file.
 */
#include "game/persistence/SavedGameDetails.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "game/persistence/PlayerProfileModel.h"
#include "tests/support/ReferenceFiles.h"

using namespace yandrel;
namespace fs = std::filesystem;

namespace {

// Only the characters of the text are written, with no terminating null, so "" makes a file of
// zero bytes.
void Write(const std::string& path, const std::string& text) {
    test::WriteBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

size_t FilesIn(const test::TempDir& dir) {
    return static_cast<size_t>(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()));
}

}  // namespace

TEST(SavedGameDetails, AWrittenSaveReadsBackAndDescribesOnlyTheProfileSaveOfTheSameLevelAndList) {
    test::TempDir dir;
    const std::string path = dir / SavedGameDetails::FILE_NAME;
    std::tm local{};
    // tm counts years from 1900 and months from 0, so 127, 0 and 4 mean 2027-01-04.
    local.tm_year = 127, local.tm_mon = 0, local.tm_mday = 4, local.tm_hour = 18, local.tm_min = 7;
    // With -1, mktime works out itself whether daylight saving applies, so 18:07 stays the local
    // time in the zone the test runs in.
    local.tm_isdst = -1;
    const SavedGameDetails saved = SavedGameDetails::Now(
        "Lvl_002A", StringListData::CopyOf(std::vector<std::optional<std::string>>{"dec_000", std::nullopt}), false,
        3725.9, std::mktime(&local));
    ASSERT_TRUE(saved.Write(path));

    const std::optional<SavedGameDetails> read = SavedGameDetails::Read(path);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->Date(), "2027-01-04");
    EXPECT_EQ(read->Time(), "18:07");
    // The fraction is cut off, not rounded: 3725.9 gives 3725, which is 1 h, 2 min and 5 s, and
    // the text then drops the 5 s.
    EXPECT_EQ(read->playedSeconds, 3725);
    EXPECT_EQ(SavedGameDetails::PlayedText(read->playedSeconds), "1 h 02 min");
    EXPECT_EQ(SavedGameDetails::PlayedText(59), "0 min");

    PlayerProfileModel profile;
    profile.SavedLevelId = "Lvl_002A";
    profile.AcceptedDecisionsId = saved.accepted;
    EXPECT_TRUE(read->Describes(profile));
    // The saved list has an empty second slot, so the same decision without that slot counts as a
    // different list.
    profile.AcceptedDecisionsId = StringListData::CopyOf(std::vector<std::string>{"dec_000"});
    EXPECT_FALSE(read->Describes(profile)) << "another list";
    profile.AcceptedDecisionsId = saved.accepted;
    profile.SavedLevelId = "Lvl_002B";
    EXPECT_FALSE(read->Describes(profile)) << "another level";
    profile.SavedLevelId.reset();
    EXPECT_FALSE(read->Describes(profile)) << "no saved game";
}

TEST(SavedGameDetails, AMissingFileIsNothingAndADamagedOneIsSetAside) {
    test::TempDir dir;
    const std::string path = dir / SavedGameDetails::FILE_NAME;
    EXPECT_FALSE(SavedGameDetails::Read(path).has_value());
    EXPECT_EQ(FilesIn(dir), 0u) << "reading writes nothing";

    // From the fourth text on, the JSON is well formed and a single field is at fault: no version,
    // an empty level, a number among the decisions, negative time, no date.
    const char* damaged[] = {
        "",
        "{\"version\": 1, \"level\": \"Lvl_002A\"",
        "[1, 2]",
        R"({"level": "Lvl_002A", "accepted": [], "savedAt": "2027-01-04T18:07:00", "playedSeconds": 5})",
        R"({"version": 1, "level": "", "accepted": [], "savedAt": "2027-01-04T18:07:00", "playedSeconds": 5})",
        R"({"version": 1, "level": "Lvl_002A", "accepted": [3], "savedAt": "2027-01-04T18:07:00", "playedSeconds": 5})",
        R"({"version": 1, "level": "Lvl_002A", "accepted": [], "savedAt": "2027-01-04T18:07:00", "playedSeconds": -5})",
        R"({"version": 1, "level": "Lvl_002A", "accepted": [], "savedAt": "yesterday", "playedSeconds": 5})",
    };
    for (const char* text : damaged) {
        SCOPED_TRACE(text);
        // The copy set aside in the previous round must go first, or the count below would be 2.
        for (const auto& entry : fs::directory_iterator(dir.Path())) fs::remove(entry.path());
        Write(path, text);
        EXPECT_FALSE(SavedGameDetails::Read(path).has_value());
        EXPECT_FALSE(fs::exists(path)) << "moved aside";
        EXPECT_EQ(FilesIn(dir), 1u) << "kept beside, not deleted";
    }

    // A later version with keys of its own is still ours.
    for (const auto& entry : fs::directory_iterator(dir.Path())) fs::remove(entry.path());
    Write(path, R"({"version": 4, "level": "Lvl_002A", "accepted": ["dec_000", null], "savedAt": "2027-01-05T09:30:00",
                    "playedSeconds": 90.5, "slot": "blue"})");
    const std::optional<SavedGameDetails> later = SavedGameDetails::Read(path);
    ASSERT_TRUE(later.has_value());
    // The null slot counts as an item.
    EXPECT_EQ(later->accepted.items.size(), 2u);
    EXPECT_EQ(later->Time(), "09:30");
    EXPECT_EQ(later->playedSeconds, 90);
}
