// Whether a saved game can be continued: its ids known, and the story still leading from the
// start of a new game (or of the tutorial) along its decisions to its level, where a decision
// must then be open. The shipped story, and a copy of it re-wired as an update might
// (tests/data/rewired-story).
#include "game/persistence/SavedGameCheck.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/content/Assets.h"
#include "engine/content/Content.h"
#include "game/persistence/PlayerProfileModel.h"
#include "game/persistence/StringListData.h"

namespace yandrel {
namespace {

namespace fs = std::filesystem;
using Kind = SavedGameProblem::Kind;

PlayerProfileModel Save(const std::string& level, std::vector<std::optional<std::string>> decisions,
                        bool inTutorial = false) {
    PlayerProfileModel profile;
    profile.SavedLevelId = level;
    profile.HasSavedInTutorial = inTutorial;
    profile.AcceptedDecisionsId = StringListData::CopyOf(decisions);
    return profile;
}

// The problems as "Kind id: text" lines; empty when the save can be continued.
std::vector<std::string> Problems(const PlayerProfileModel& profile) {
    std::vector<std::string> lines;
    for (const SavedGameProblem& p : SavedGameCheck::Check(profile))
        lines.push_back(std::to_string(static_cast<int>(p.kind)) + " " + p.id + ": " + p.text);
    return lines;
}

TEST(SavedGameCheck, ASaveContinuesOnlyWhereTheStoryStillLeadsAlongItsDecisions) {
    const struct {
        const char* what;
        PlayerProfileModel save;
        Kind kind;           // of the one problem, when `problem` is set
        const char* problem;  // a part of its text; null: the save can be continued
    } cases[] = {
        {"the first level with nothing accepted", Save("Lvl_001A", {}), {}, nullptr},
        {"the forest road", Save("Lvl_002A", {"dec_000"}), {}, nullptr},
        {"the river road to the hilltop", Save("Lvl_003A", {"dec_001", "dec_003"}), {}, nullptr},
        {"an empty slot is passed over", Save("Lvl_003A", {"dec_001", std::nullopt, "dec_003"}), {}, nullptr},
        {"the tutorial's level", Save("Lvl_001A", {}, true), {}, nullptr},
        {"a decision that leads elsewhere", Save("Lvl_002B", {"dec_000"}), Kind::OffTheStory,
         "lead from the start of a new game to Lvl_002A, not to the saved level \"Lvl_002B\""},
        // The tutorial's decision leads on to the forest, so a tutorial save holds none.
        {"a tutorial save past the tutorial", Save("Lvl_001A", {"dec_000"}, true), Kind::OffTheStory,
         "lead from the start of the tutorial to Lvl_002A, not to the saved level \"Lvl_001A\""},
        {"a decision on another level", Save("Lvl_003A", {"dec_002"}), Kind::OffTheStory,
         "\"dec_002\" (decision 1 of the save, from the start of a new game) does not stand on Lvl_001A"},
        {"a decision the ones before block", Save("Lvl_003A", {"dec_000", "dec_002", "dec_005"}),
         Kind::OffTheStory, "\"dec_005\" (decision 3 of the save, from the start of a new game) cannot be taken on Lvl_003A"},
        {"the same decision twice", Save("Lvl_002A", {"dec_000", "dec_000"}), Kind::OffTheStory,
         "\"dec_000\" (decision 2 of the save, from the start of a new game) does not stand on Lvl_002A"},
        {"a decision after an ending", Save("Lvl_003A", {"dec_000", "dec_002", "dec_004", "dec_005"}),
         Kind::OffTheStory, "\"dec_005\" (decision 4 of the save, from the start of a new game) comes after the story has ended"},
        // Unknown ids are all there is to say: the way cannot be followed through them.
        {"an unknown decision", Save("Lvl_003A", {"dec_000", "dec_041"}), Kind::UnknownDecision,
         "the saved decision \"dec_041\" is not a decision of this story"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<SavedGameProblem> problems = SavedGameCheck::Check(c.save);
        if (!c.problem) {
            EXPECT_EQ(Problems(c.save), std::vector<std::string>{});
            continue;
        }
        ASSERT_EQ(problems.size(), 1u) << ::testing::PrintToString(Problems(c.save));
        EXPECT_EQ(problems[0].kind, c.kind);
        EXPECT_NE(problems[0].text.find(c.problem), std::string::npos) << problems[0].text;
    }
}

// After an update that blocks every decision of a level for the way a save took there, the
// save reaches its level and would strand the player on it.
TEST(SavedGameCheck, ASaveOnALevelWhoseEveryDecisionIsNowBlockedCannotBeContinued) {
    const fs::path root = fs::temp_directory_path() / ("yandrel-rewired-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::copy(YANDREL_STORY_FIXTURE_DIR, root, fs::copy_options::recursive);
    fs::copy(fs::path(YANDREL_TEST_DATA_DIR) / "rewired-story", root,
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    const std::string previous = engine::Content::Root();
    engine::Content::SetRoot(root.string());
    engine::Assets::ClearCache();

    const std::vector<SavedGameProblem> stranded = SavedGameCheck::Check(Save("Lvl_003A", {"dec_000", "dec_002"}));
    const std::vector<SavedGameProblem> other = SavedGameCheck::Check(Save("Lvl_003A", {"dec_001", "dec_003"}));

    engine::Content::SetRoot(previous);
    engine::Assets::ClearCache();
    fs::remove_all(root);
    ASSERT_EQ(stranded.size(), 1u);
    EXPECT_EQ(stranded[0].kind, Kind::Stranded);
    EXPECT_EQ(stranded[0].text,
              "no decision can be taken on the saved level \"Lvl_003A\" after the saved decisions: the player would "
              "be stuck there");
    EXPECT_TRUE(other.empty()) << "the river road still has the lantern";
}

}  // namespace
}  // namespace yandrel
