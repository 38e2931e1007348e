/*
 * Plays the start of a story, and the step from one finished level to the next, in a headless game
 * running on a private copy of the content. A test sets the profile or edits the copy, StartIngame
 * sets the start flags, loads the in-game scene and runs two frames, and the checks then read the
 * current screen, the queue behind it and the comics data. The start flags, the event aggregator,
 * the log and the asset cache outlast a single start, so tests reset them, unsubscribe from them
 * or measure from a noted position. The last test checks the cutting of screen names and needs no
 * game.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include "app/GameApp.h"
#include "app/ScriptProfile.h"
#include "engine/base/Log.h"
#include "engine/content/Assets.h"
#include "engine/ui/UiQueries.h"
#include "game/core/AppContext.h"
#include "game/core/Definitions.h"
#include "game/core/EventAggregator.h"
#include "game/core/Main.h"
#include "game/core/SceneBuildIndex.h"
#include "game/persistence/GameManager.h"
#include "game/persistence/PlayerProfileModel.h"
#include "game/story/AcceptedDecisionsModel.h"
#include "game/story/DecisionNodeModel.h"
#include "game/story/DecisionTreeDefinition.h"
#include "game/story/IngameScreenManager.h"
#include "game/story/LoadNextLevelCommand.h"
#include "tests/support/HeadlessGame.h"
#include "tests/support/JsonProbe.h"

using namespace yandrel;
namespace fs = std::filesystem;

namespace {

// A copy of the shipped content plus an opening comics, so that every kind of start can be
// played and a test can break the copy.
class ScreenSequenceTest : public test::HeadlessGameTest {
protected:
    void SetUp() override {
        // The copy must exist before the comics is written into it, and both before Boot, which
        // starts the game on that content.
        CopyContent();
        Write("Resources/Comics/intro.json", "{}");
        ASSERT_TRUE(Boot());
        ASSERT_TRUE(Frames(1));
    }
    void TearDown() override {
        // The flags are static and outlive the app; left set, they would turn a later test's start
        // into a loaded or tutorial one.
        AppContext::Load = false;
        AppContext::Tutorial = false;
        HeadlessGameTest::TearDown();
    }
    // Takes a path relative to the content copy, creates its folders when needed and replaces the
    // whole file if there is one.
    void Write(const std::string& path, const std::string& text) {
        fs::create_directories((root / "content" / path).parent_path());
        std::ofstream(root / "content" / path) << text;
    }
    std::string Read(const fs::path& file) const {
        // Binary mode keeps the bytes unchanged for exact comparison. A file that cannot be opened
        // reads as an empty string, with no error.
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Changes the in-game root's component of that type in the content copy.
    // `edit` is given the document and the JSON path of the component.
    void EditIngame(const std::string& type, const std::function<void(test::JsonProbe&, const std::string&)>& edit) {
        // Looks at the scene's first object alone. The edit should change fields inside the
        // component, since removing a component would shift the indices this loop walks. The
        // result takes effect when the scene is next loaded.
        const fs::path scene = root / "content/scenes/Ingame.json";
        test::JsonProbe ingame(Read(scene));
        for (size_t i = 0; i < ingame.Size("/objects/0/components"); ++i) {
            const std::string component = "/objects/0/components/" + std::to_string(i);
            if (ingame.Text(component + "/type") == type) edit(ingame, component);
        }
        std::ofstream(scene) << ingame.Dump();
    }
    ::testing::AssertionResult StartIngame(bool load, bool tutorial, bool openingComics = false) {
        // The flags have to be set before the scene loads, because the start reads them to choose
        // between a new, a tutorial and a loaded game.
        AppContext::Load = load;
        AppContext::Tutorial = tutorial;
        app->world().LoadScene(ToInt(SceneBuildIndex::Ingame));
        YANDREL_RETURN_IF_FAILED(Frames(1));  // the scene is built; Definitions may be given its opening comics now
        // Assigned in both cases, so whatever opening comics the scene itself carries is replaced,
        // by nothing if none is wanted.
        Main::Definitions()->ComicsDefinitions.InitialComics =
            openingComics ? engine::Assets::Load<SlideshowComicsData>("Resources/Comics/intro")
                          : engine::AssetRef<SlideshowComicsData>();
        return Frames(1);  // the screen manager's first frame
    }
    std::vector<std::string> Queue() const {
        std::vector<std::string> names;
        // These are names of templates waiting to be created, so they lack the "(Clone)" suffix
        // that the current comics screen shows.
        for (const auto& t : Main::ScreenManager()->NextScreens()) names.push_back(t.name());
        return names;
    }
    // Gives the live profile held in memory, looked up anew on each call. Changes made through it
    // reach the next StartIngame without being written to the file by the test.
    PlayerProfileModel& Profile() { return *app->world().FindFirst<GameManager>()->PlayerProfile(); }
};

}  // namespace

TEST_F(ScreenSequenceTest, EachKindOfStartQueuesItsFirstScreens) {
    struct Case {
        const char* what;
        bool load, tutorial, comics;
        std::string current;
        std::vector<std::string> queued;
        size_t comicsData;
    };
    // With opening comics the comics screen is current and the level waits behind it, with one
    // comics in the data. Without them the level is current at once and the queue is empty. The
    // cases share one app, so the comics queued by the third must not show up in the fourth.
    const std::vector<Case> cases = {
        {"new game without opening comics", false, false, false, "Lvl_001A", {}, 0},
        {"new game with opening comics", false, false, true, "ComicsScreen(Clone)", {"Lvl_001A"}, 1},
        {"tutorial with opening comics", false, true, true, "ComicsScreen(Clone)", {"Lvl_001A_Tutorial"}, 1},
        {"loaded game, which never shows the opening comics", true, false, true, "Lvl_999A", {}, 0},
    };
    // Matters to the loaded game alone; the three new starts must ignore it and begin with the
    // first level or its tutorial.
    Profile().SavedLevelId = "Lvl_999A";
    for (const Case& c : cases) {
        ASSERT_TRUE(StartIngame(c.load, c.tutorial, c.comics));
        EXPECT_EQ(Main::ScreenManager()->GetCurrentScreenName(), c.current) << c.what;
        EXPECT_EQ(Queue(), c.queued) << c.what;
        EXPECT_EQ(Main::Definitions()->ComicsDefinitions.ComicsData.size(), c.comicsData) << c.what;
    }
}

TEST_F(ScreenSequenceTest, ALoadedGameRestoresTheAcceptedDecisionsInTheProfilesOrder) {
    Profile().SavedLevelId = "Lvl_999A";
    // The ids are deliberately out of numerical order, so a restore that sorted them would fail
    // the comparison below.
    Profile().AcceptedDecisionsId = StringListData::CopyOf(std::vector<std::string>{"dec_001", "dec_000"});
    ASSERT_TRUE(StartIngame(true, false));
    EXPECT_EQ(AcceptedDecisionsModel::AcceptedDecisionsId, (std::vector<std::string>{"dec_001", "dec_000"}));
    EXPECT_TRUE(Main::Definitions()->DecisionTree->Get("dec_000").WasAccepted);
    EXPECT_TRUE(Main::Definitions()->DecisionTree->Get("dec_001").WasAccepted);

    // SavedLevelId is still Lvl_999A here, so this also shows that a save made in the tutorial
    // leads back to the tutorial level and not to the saved id.
    Profile().HasSavedInTutorial = true;
    ASSERT_TRUE(StartIngame(true, true));
    EXPECT_EQ(Main::ScreenManager()->GetCurrentScreenName(), "Lvl_001A")
        << "the tutorial level, renamed to its id";
}

TEST_F(ScreenSequenceTest, FinishingWithNothingQueuedEndsTheStoryOnTheDonationScene) {
    // A new game without opening comics leaves nothing queued, which is what the ending below
    // depends on.
    ASSERT_TRUE(StartIngame(false, false));
    class Ended : public engine::Object {
    public:
        int count = 0;
        void On() { ++count; }
    } ended;
    EventAggregator::TrackEvents.OnStoryEnded.Subscribe<&Ended::On>(&ended);
    // Empty references for the next level and its comics mean that nothing follows the finished
    // screen.
    LoadNextLevelCommand({}, {}, Main::ScreenManager()->CurrentScreen()).Execute();
    // Taken off straight after Execute, so the count shows that the event is raised inside the
    // command and not in a later frame. It also has to happen before the local handler goes out of
    // scope.
    EventAggregator::TrackEvents.OnStoryEnded.Unsubscribe<&Ended::On>(&ended);
    EXPECT_EQ(ended.count, 1);
    // The ending takes two frames: the finished level goes in the first, and the change of scene
    // comes in the second.
    ASSERT_TRUE(app->Frame());
    EXPECT_EQ(app->world().FindByPath("Lvl_001A", true).size(), 0u) << "the finished level is destroyed";
    ASSERT_TRUE(app->Frame());  // the final evaluation screen's first frame asks for the donation scene
    EXPECT_EQ(app->world().activeScene()->name(), "Donate");
}

TEST_F(ScreenSequenceTest, AFinishedLevelIsFollowedByTheQueuedComicsThenTheNextLevel) {
    ASSERT_TRUE(StartIngame(false, false));
    // The arguments are the level to play next, the comics to show before it, and the screen being
    // finished.
    LoadNextLevelCommand(engine::Assets::Load<engine::Template>("templates/Lvl_999A"),
                         engine::Assets::Load<SlideshowComicsData>("Resources/Comics/intro"),
                         Main::ScreenManager()->CurrentScreen())
        .Execute();
    // No frame runs between the command and these checks, so the comics screen is already current
    // when Execute returns.
    EXPECT_EQ(Main::ScreenManager()->GetCurrentScreenName(), "ComicsScreen(Clone)");
    EXPECT_EQ(Queue(), std::vector<std::string>{"Lvl_999A"});
    EXPECT_EQ(Main::Definitions()->ComicsDefinitions.ComicsData.front().name(), "intro");
}

TEST_F(ScreenSequenceTest, TheAuthorsLevelShortcutQueuesNoOpeningComics) {
    RunOptions authorsRun;
    authorsRun.DevelopmentLevelId = "Lvl_999A";
    // The options must be in place before the start that reads them. Opening comics are requested
    // below all the same, to show that the shortcut overrides them.
    app->world().FindFirst<AppContext>()->SetOptions(authorsRun);
    ASSERT_TRUE(StartIngame(false, false, true));
    EXPECT_EQ(Main::ScreenManager()->GetCurrentScreenName(), "Lvl_999A");
    EXPECT_TRUE(Queue().empty());
    EXPECT_TRUE(Main::Definitions()->ComicsDefinitions.ComicsData.empty())
        << "a comics without its screen would be shown by the next comics screen in place of its own";
}

TEST_F(ScreenSequenceTest, ASavedDecisionTheStoryDoesNotKnowIsPassedOverWithAWarning) {
    Profile().SavedLevelId = "Lvl_999A";
    // The unknown id stands between two known ones, so a restore that stopped at it would leave
    // dec_001 unaccepted.
    Profile().AcceptedDecisionsId =
        StringListData::CopyOf(std::vector<std::string>{"dec_000", "dec_gone", "dec_001"});
    ASSERT_TRUE(StartIngame(true, false));
    EXPECT_EQ(Main::ScreenManager()->GetCurrentScreenName(), "Lvl_999A");
    EXPECT_TRUE(Main::Definitions()->DecisionTree->Get("dec_001").WasAccepted)
        << "the ids after it are restored";
    EXPECT_EQ(AcceptedDecisionsModel::AcceptedDecisionsId,
              (std::vector<std::string>{"dec_000", "dec_gone", "dec_001"}))
        << "kept, so that saving again loses nothing";
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning,
                                      "The saved decision \"dec_gone\" is not in the story"));
}

// A start that cannot run is stopped before anything of the story begins: one error naming
// the file and the culprit, no story-start event, no screen but the one that says why, and
// the saved profile as it was.
TEST_F(ScreenSequenceTest, AStoryThatCannotStartIsStoppedBeforeItBegins) {
    const std::string decisions = "Resources/DecisionData/decisions_stage1.json";
    // A case's arrange runs on freshly restored files, and all of its mentions must occur in the
    // one error logged.
    struct Case {
        const char* what;
        bool load;
        std::function<void()> arrange;
        std::vector<std::string> mentions;
    };
    const std::vector<Case> cases = {
        {"an unknown link, new game",
         false,
         [&] {
             // JSON paths count from zero: the second decision's first parent is
             // /DecisionData/1/ParentDecisions/0, and no decision has the id dec_404.
             Write(decisions, R"({"DecisionData": [
                 {"Id": "dec_000", "ParentDecisions": [], "BlockingDecisions": [], "RequiredDecisions": []},
                 {"Id": "dec_001", "ParentDecisions": ["dec_404"], "BlockingDecisions": [], "RequiredDecisions": []}]})");
         },
         {"decisions_stage1.json: /DecisionData/1/ParentDecisions/0:", "dec_404"}},
        {"a repeated id, continued game",
         true,
         [&] {
             // The fault points at the second use of the id, index 1, and not at the first.
             Write(decisions, R"({"DecisionData": [
                 {"Id": "dec_000", "ParentDecisions": [], "BlockingDecisions": [], "RequiredDecisions": []},
                 {"Id": "dec_000", "ParentDecisions": [], "BlockingDecisions": [], "RequiredDecisions": []}]})");
         },
         {"decisions_stage1.json: /DecisionData/1/Id:", "dec_000 is given twice"}},
        {"a missing screens file, continued game",
         true,
         [&] { fs::remove(root / "content/Resources/ScreenData/screens_stage1.json"); },
         {"ScreenData/screens_stage1"}},
        {"a level id with two rows, new game",
         false,
         [&] {
             // A new game starts with Lvl_001A, yet a second row for Lvl_999A stops it too: the
             // rows are checked as a whole, not just the one for the level about to start. The
             // expected text ends before the row's index, so it does not depend on how many rows
             // the scene has.
             EditIngame("LevelDefinitions", [](test::JsonProbe& doc, const std::string& c) {
                 doc.Append(c + "/_levelDataInspectorView", R"({"LevelName": "Lvl_999A"})");
             });
         },
         {"Ingame.json: /objects/0/components/2/_levelDataInspectorView/",
          "LevelName: the level \"Lvl_999A\" has a row already"}},
        {"a level id with two rows, continued game",
         true,
         [&] {
             EditIngame("LevelDefinitions", [](test::JsonProbe& doc, const std::string& c) {
                 doc.Append(c + "/_levelDataInspectorView", R"({"LevelName": "Lvl_999A"})");
             });
         },
         {"LevelName: the level \"Lvl_999A\" has a row already"}},
        {"no first level set, new game",
         false,
         [&] {
             // Component 1 in the expected path is Definitions, and component 2 in the row cases
             // is LevelDefinitions; reordering the components in the scene means changing these
             // texts.
             EditIngame("Definitions", [](test::JsonProbe& doc, const std::string& c) {
                 doc.Erase(c + "/InitialLevelDefinitions/InitialLevelStage1");
             });
         },
         {"Ingame.json: /objects/0/components/1/InitialLevelDefinitions/InitialLevelStage1: not set"}},
        {"a first level without a row, new game",
         false,
         [&] {
             // Depends on the scene's order of rows, as row 0 must be the one for Lvl_001A.
             EditIngame("LevelDefinitions", [](test::JsonProbe& doc, const std::string& c) {
                 doc.Erase(c + "/_levelDataInspectorView/0");
             });
         },
         {"templates/Lvl_001A", "has no row",
          "Ingame.json: /objects/0/components/2/_levelDataInspectorView"}},
        {"a saved level the level list lacks",
         true,
         [&] { Write("Resources/LevelList.json", R"({"Levels": [{"Level": "templates/Lvl_998A"}]})"); },
         {"no level \"Lvl_999A\" in the level list", "LevelList.json (it lists Lvl_998A)"}},
        {"an empty level list",
         true,
         [&] { Write("Resources/LevelList.json", R"({"Levels": []})"); },
         {"LevelList.json lists no levels"}},
    };
    // Gives the list that lacks the saved level a real template to name. It is written once and
    // stays for all the cases, which does no harm because one list alone refers to it.
    Write("templates/Lvl_998A.json",
          R"({ "name": "Lvl_998A", "components": [ { "type": "LevelScreenBehaviour" } ] })");
    std::string error;
    // Written to the profile file, not just to memory, because the test ends by comparing that
    // file byte for byte.
    ASSERT_TRUE(app::WriteProfileField(app->world(), "SavedLevelId", "Lvl_999A", error)) << error;
    ASSERT_TRUE(app::WriteProfileField(app->world(), "AcceptedDecisionsId", "dec_000,dec_001", error))
        << error;
    const fs::path profileFile = root / "data/profile.DATA";
    const std::string saved = Read(profileFile);
    // Guards the final comparison: had the file been missing, two empty strings would compare as
    // equal.
    ASSERT_FALSE(saved.empty());
    // Holds the original text of the four files the cases change or remove. A new case that
    // touches another file must add it here, or its damage carries over into the cases after it.
    std::map<std::string, std::string> pristine;
    for (const char* file :
         {"scenes/Ingame.json", "Resources/LevelList.json", "Resources/DecisionData/decisions_stage1.json",
          "Resources/ScreenData/screens_stage1.json"})
        pristine[file] = Read(root / "content" / file);

    class Starts : public engine::Object {
    public:
        int count = 0;
        void On() { ++count; }
    } starts;
    EventAggregator::TrackEvents.OnStoryStarted.Subscribe<&Starts::On>(&starts);
    for (const Case& c : cases) {
        // Each case begins with all four files restored, including one deleted by the case before.
        // The cache is cleared as well, so the start reads the files as arranged.
        for (const auto& [file, text] : pristine) Write(file, text);
        engine::Assets::ClearCache();
        c.arrange();
        starts.count = 0;
        // The log keeps growing from case to case, so just the lines from this position on belong
        // to the present one.
        const size_t linesBefore = engine::Log::Lines().size();
        // The frames themselves succeed even though the story is stopped; the fault shows in the
        // log and on the screen, not as a failed frame.
        ASSERT_TRUE(StartIngame(c.load, false));
        std::vector<std::string> errors;
        for (size_t i = linesBefore; i < engine::Log::Lines().size(); ++i) {
            if (engine::Log::Lines()[i].level == engine::LogLevel::Error)
                errors.push_back(engine::Log::Lines()[i].text);
        }
        // The count is checked first because the lines below read errors[0]; the conditional keeps
        // the message from calling front() on an empty list.
        ASSERT_EQ(errors.size(), 1u) << c.what << (errors.empty() ? "" : ": " + errors.front());
        for (const std::string& m : c.mentions)
            EXPECT_NE(errors[0].find(m), std::string::npos) << c.what << ": " << errors[0];
        EXPECT_EQ(starts.count, 0) << c.what << ": analytics must not count a story that did not begin";
        EXPECT_EQ(Main::ScreenManager()->CurrentScreen(), nullptr) << c.what;
        EXPECT_TRUE(Queue().empty()) << c.what;
        EXPECT_TRUE(app->world().FindByPath("Lvl_999A", true).empty()) << c.what;
        // The message is an object in the world that the screen manager does not count as a
        // screen, which is why CurrentScreen is null while it is shown.
        const auto shown = app->world().FindByPath("StoryStopped/Message", false);
        ASSERT_EQ(shown.size(), 1u) << c.what << ": the screen says why";
        EXPECT_EQ(engine::UiTextOf(*shown[0]).value_or(""), errors[0]) << c.what;
    }
    EventAggregator::TrackEvents.OnStoryStarted.Unsubscribe<&Starts::On>(&starts);
    // The file is compared after shutdown, so a save made while the game closes would be noticed
    // too.
    app->Shutdown();
    EXPECT_EQ(Read(profileFile), saved) << "the saved game is left as it was";
}

TEST(IngameScreenBehaviour, ScreenNamesAreCutToEightCharacters) {
    // "Lvl_001_comics" cut at eight characters would be "Lvl_001_", and the trailing underscore
    // goes as well, leaving "Lvl_001". Shorter names and the empty one come back unchanged.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Lvl_001", "Lvl_001"},
        {"Lvl_001A", "Lvl_001A"},
        {"Lvl_001_comics", "Lvl_001"},
        {"ComicsScreen", "ComicsSc"},
        {"", ""},
        {"Lvl_001A(Clone)", "Lvl_001A"},
    };
    for (const auto& [name, screen] : cases)
        EXPECT_EQ(IngameScreenBehaviour::SpecialParseString(name), screen) << name;
}
