// The journal of what a player has found: what it keeps and gives back, and a damaged file,
// which is set aside with one line while the game starts with everything else it had.
#include "game/persistence/Journal.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/GameApp.h"
#include "engine/base/Log.h"
#include "engine/object/World.h"
#include "game/core/SceneBuildIndex.h"
#include "game/persistence/ChaptersWindowBehaviour.h"
#include "game/persistence/GameManager.h"
#include "game/persistence/PlayerSettings.h"
#include "tests/support/ReferenceFiles.h"

using namespace yandrel;
namespace fs = std::filesystem;

namespace {

// Writes the characters one for one as bytes, so a test decides the exact content of the file,
// broken or oversized text included.
void Write(const std::string& path, const std::string& text) {
    test::WriteBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

// An entry with nothing but its text id set, enough for tests that tell entries apart by that id.
HistoryEntry Said(const std::string& id) { return {HistoryEntry::Kind::ComicsSlide, id, {}, {}, {}}; }

}  // namespace

// A level start is known by its level together with its decisions. The four visits below therefore
// leave three starts: two are to Lvl_002B along dec_001 and share one.
TEST(Journal, WhatWasFoundReadsBackAndALaterVisitAlongTheSameDecisionsReplacesTheEarlier) {
    test::TempDir dir;
    Journal journal = Journal::Load(dir.Path().string());
    EXPECT_TRUE(journal.LevelStarts().empty());
    EXPECT_FALSE(fs::exists(dir / Journal::FILE_NAME)) << "reading writes nothing";

    // One entry of each of four kinds, with all the further ids filled, some of them or none, so
    // that reading back covers both filled and empty fields.
    const std::vector<HistoryEntry> road = {
        {HistoryEntry::Kind::LevelText, "loc_lvl_001A_info_text", {}, {}, {}},
        {HistoryEntry::Kind::Dialogue, "loc_dialogue_zora", "loc_character_zora", {}, {}},
        {HistoryEntry::Kind::Decision, "loc_dec_001_allowed_part_1", "loc_dec_001_allowed_part_2", "dec_001", "allowed"},
        {HistoryEntry::Kind::Question, "loc_end_002_lantern_slide_4", {}, {}, {}},
    };
    journal.ReachLevelStart("Lvl_002B", {"dec_001"}, 61.5, road, 0);
    journal.ReachLevelStart("Lvl_003A", {"dec_001", "dec_003"}, 120, road, 0);
    // Replaces the whole start and merges nothing: the seconds go from 61.5 to 300 and the history
    // shrinks from four entries to one.
    journal.ReachLevelStart("Lvl_002B", {"dec_001"}, 300, {road[0]}, 0);  // the same road again
    journal.ReachLevelStart("Lvl_002B", {"dec_000"}, 10, {}, 0);           // another road there
    journal.FinishEnding("end_002_lantern");
    // Finishing the same ending twice must leave it in the list once; the comparison with a list
    // of one id below depends on it.
    journal.FinishEnding("end_002_lantern");
    journal.SeeComics("com_001_opening");

    // Nothing is saved explicitly before this second load, so each call above must have brought
    // the file up to date by itself.
    const Journal again = Journal::Load(dir.Path().string());
    ASSERT_EQ(again.LevelStarts().size(), 3u);
    const LevelStart* river = again.FindStart("Lvl_002B", {"dec_001"});
    ASSERT_NE(river, nullptr);
    EXPECT_EQ(river->playedSeconds, 300);
    EXPECT_EQ(river->history, std::vector<HistoryEntry>{road[0]}) << "the later visit replaced the earlier";
    ASSERT_NE(again.FindStart("Lvl_003A", {"dec_001", "dec_003"}), nullptr);
    EXPECT_EQ(again.FindStart("Lvl_003A", {"dec_001", "dec_003"})->history, road);
    // Lvl_003A was reached with dec_001 and dec_003; a part of those decisions is not enough to
    // find it.
    EXPECT_EQ(again.FindStart("Lvl_003A", {"dec_001"}), nullptr) << "the decisions exactly";
    EXPECT_EQ(again.Endings(), std::vector<std::string>{"end_002_lantern"});
    // Counts how many of the ids asked about are finished: end_002_lantern is, end_001_beacon is
    // not.
    EXPECT_EQ(again.FoundOf({"end_001_beacon", "end_002_lantern"}), 1u);
    EXPECT_TRUE(again.HasSeenComics("com_001_opening"));
    EXPECT_FALSE(again.HasSeenComics("com_002_forest"));
    // Only the length is checked, since the moment itself differs from run to run.
    EXPECT_EQ(river->reachedAt.size(), 19u) << river->reachedAt;
}

// The limit is checked in two places: in the running RoadHistory, on Reset as well as on Add, and
// in what the journal gives back for a list that is too long.
TEST(Journal, AHistoryKeepsItsNewestFiveHundredEntries) {
    test::TempDir dir;
    std::vector<HistoryEntry> longRoad;
    // The number in each id is its position, so the id at the front tells how many were dropped:
    // 620 - 500 = 120.
    for (int i = 0; i < 620; ++i) longRoad.push_back(Said("loc_slide_" + std::to_string(i)));
    RoadHistory::Reset(longRoad);
    ASSERT_EQ(RoadHistory::Entries().size(), RoadHistory::MAX_ENTRIES);
    EXPECT_EQ(RoadHistory::Entries().front().textId, "loc_slide_120");
    // One more entry on a full history pushes out exactly one at the front: 120 goes, 121 becomes
    // the oldest and the size stays the same.
    RoadHistory::Add(Said("loc_slide_620"));
    EXPECT_EQ(RoadHistory::Entries().size(), RoadHistory::MAX_ENTRIES);
    EXPECT_EQ(RoadHistory::Entries().front().textId, "loc_slide_121");
    EXPECT_EQ(RoadHistory::Entries().back().textId, "loc_slide_620");

    Journal journal = Journal::Load(dir.Path().string());
    // Passes the full list of 620 and not RoadHistory::Entries(), so the cut to the newest entries
    // has to come from the journal's own path.
    journal.ReachLevelStart("Lvl_003A", {}, 0, longRoad, 0);
    const Journal read = Journal::Load(dir.Path().string());
    const LevelStart* start = read.FindStart("Lvl_003A", {});
    ASSERT_NE(start, nullptr);
    ASSERT_EQ(start->history.size(), RoadHistory::MAX_ENTRIES);
    EXPECT_EQ(start->history.front().textId, "loc_slide_120");
    // The history is static and outlives the test; without this the entries would still be there
    // for the next test in the process.
    RoadHistory::Reset();
}

// The game starts on the main menu with its profile, its saved game and its settings as they
// were; only the journal is set aside, with one line, and the menu offers no chapters.
TEST(Journal, ADamagedJournalIsSetAsideWithOneLineAndTheGameStartsWithNothingElseLost) {
    // The name of each case goes into the failure trace. One bad part condemns the whole file: a
    // single history entry of kind "song" sets aside the journal, not just that entry.
    const std::vector<std::pair<const char*, std::string>> damaged = {
        {"cut short", R"({"version": 1, "endings": ["end_002_lantern"], "levelStarts": [)"},
        {"not an object", R"(["end_002_lantern"])"},
        {"no version", R"({"endings": ["end_002_lantern"]})"},
        {"endings that are no list of texts", R"({"version": 1, "endings": [2]})"},
        {"a level start without its level", R"({"version": 1, "levelStarts": [{"accepted": []}]})"},
        {"a level start without its decisions", R"({"version": 1, "levelStarts": [{"level": "Lvl_002A"}]})"},
        {"a history entry of no known kind",
         R"({"version": 1, "levelStarts": [{"level": "Lvl_002A", "accepted": [], "history": [{"kind": "song", "text": "loc_x"}]}]})"},
        {"larger than a journal may be", std::string((size_t{8} << 20) + 1, ' ')},
    };
    // Kept in memory so that the file can be compared byte for byte after the game has run.
    const std::vector<uint8_t> profile = test::ReadBytes(test::ReferenceDir() / "05_save_3.DATA");
    // A volume of 40 differs from the default of 100, so finding 40 later proves that the settings
    // file was really read.
    const std::string settings = R"({"version": 1, "musicVolume": 40})";
    for (const auto& [what, text] : damaged) {
        SCOPED_TRACE(what);
        // A new folder for each case, so the files set aside are counted from zero.
        test::TempDir dir;
        test::WriteBytes(dir / "profile.DATA", profile);
        Write(dir / PlayerSettings::FILE_NAME, settings);
        Write(dir / Journal::FILE_NAME, text);

        app::CommandLine options;
        options.dataDir = dir.Path().string();
        options.headless = true;
        options.seed = 1;
        options.logLevel = engine::LogLevel::Error;
        // The log's record is shared by the whole process; lines left from the case before would
        // be counted below.
        engine::Log::ClearRecord();
        {
            // The inner block ends the game before the folder is examined, so anything written
            // while it runs or shuts down is part of the comparison.
            app::GameApp game(options);
            ASSERT_TRUE(game.Boot(app::MakeHeadlessPlatform(options)));
            for (int i = 0; i < 6; ++i) ASSERT_TRUE(game.Frame());
            ASSERT_NE(game.world().activeScene(), nullptr);
            EXPECT_EQ(game.world().activeScene()->name(), kSceneNames[ToInt(SceneBuildIndex::MainMenu)]);
            const GameManager* manager = game.world().FindFirst<GameManager>(true);
            ASSERT_TRUE(manager && manager->PlayerProfile());
            EXPECT_EQ(manager->PlayerProfile()->SavedLevelId, std::optional<std::string>("Lvl_002B"));
            EXPECT_EQ(PlayerSettings::Shared().MusicVolume(), 40);
            const engine::SceneObject* chapters = nullptr;
            // The button is expected to be there but inactive, so the search has to return
            // inactive objects too; otherwise the null check would fail first.
            for (const engine::SceneObject* o : game.world().FindByPath("Menu/ChaptersButton", true)) chapters = o;
            ASSERT_NE(chapters, nullptr);
            EXPECT_FALSE(chapters->activeSelf());
            game.Shutdown();
        }
        int lines = 0;
        // The comparison adds 0 or 1, so a line counts once however often the prefix stands in it.
        for (const engine::LogLine& line : engine::Log::Lines()) lines += line.text.find("Journal: ") != std::string::npos;
        EXPECT_EQ(lines, 1);
        EXPECT_FALSE(fs::exists(dir / Journal::FILE_NAME));
        int aside = 0;
        for (const auto& entry : fs::directory_iterator(dir.Path())) {
            const std::string name = entry.path().filename().string();
            // Searching backwards from position 0 can match only at the start, which makes this a
            // prefix test; what follows ".corrupt-" is left open.
            if (name.rfind(std::string(Journal::FILE_NAME) + ".corrupt-", 0) == 0) ++aside;
        }
        EXPECT_EQ(aside, 1);
        EXPECT_EQ(test::ReadBytes(dir / "profile.DATA"), profile);
        EXPECT_EQ(test::ReadText(dir / PlayerSettings::FILE_NAME), settings);
    }
}

// The chapters offer only the level starts a new game can reach along their decisions, as a
// saved game is checked before it is continued: a journal of another version of the story may
// name a level or a way this one does not have.
TEST(Journal, TheChaptersOfferOnlyLevelStartsTheStoryStillLeadsTo) {
    test::TempDir dir;
    test::WriteBytes(dir / "profile.DATA", test::ReadBytes(test::ReferenceDir() / "05_save_3.DATA"));
    // Two of the six are kept. Lvl_003A is refused with dec_001 alone and again with dec_077
    // added, so the decisions count as well as the level. Lvl_001A stands last in the file but is
    // offered first, which shows that the file's order is not used.
    Write(dir / Journal::FILE_NAME, R"({"version": 1, "endings": ["end_002_lantern"], "levelStarts": [
        {"level": "Lvl_003A", "accepted": ["dec_001"]},
        {"level": "Lvl_002B", "accepted": ["dec_001"]},
        {"level": "Lvl_009A", "accepted": ["dec_001"]},
        {"level": "Lvl_003A", "accepted": ["dec_001", "dec_077"]},
        {"level": "Lvl_999A", "accepted": []},
        {"level": "Lvl_001A", "accepted": []}]})");
    app::CommandLine options;
    options.dataDir = dir.Path().string();
    options.headless = true;
    options.seed = 1;
    options.logLevel = engine::LogLevel::Error;
    app::GameApp game(options);
    ASSERT_TRUE(game.Boot(app::MakeHeadlessPlatform(options)));
    for (int i = 0; i < 6; ++i) ASSERT_TRUE(game.Frame());
    // Opened directly instead of through the menu's button, so the test is about the window's list
    // alone.
    ChaptersWindowBehaviour* chapters = ChaptersWindowBehaviour::Open(game.world());
    ASSERT_NE(chapters, nullptr);
    std::vector<std::string> offered;
    for (const LevelStart& start : chapters->Chapters()) offered.push_back(start.levelId);
    EXPECT_EQ(offered, (std::vector<std::string>{"Lvl_001A", "Lvl_002B"})) << "in the level list's order";
    game.Shutdown();
}
