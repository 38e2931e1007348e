// --watch: the real game, headless, on a copy of the content that the test changes while it
// runs, frame by frame; the inotify watch reports the writes as an editor's would.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "engine/content/Assets.h"
#include "engine/content/Content.h"
#include "engine/object/SceneObject.h"
#include "engine/reporting/ServiceSettings.h"
#include "engine/ui/Graphic.h"
#include "app/ContentWatcher.h"
#include "game/core/Definitions.h"
#include "game/core/Event.h"
#include "game/core/Main.h"
#include "game/interaction/AcceptDecisionCommand.h"
#include "game/interaction/DecisionNodeBehaviour.h"
#include "game/loca/LocaBehaviour.h"
#include "game/player/PlayerBehaviour.h"
#include "game/story/AcceptedDecisionsModel.h"
#include "game/story/DecisionTreeDefinition.h"
#include "game/story/IngameScreenManager.h"
#include "game/story/NextLevelTriggerBehaviour.h"
#include "tests/support/HeadlessGame.h"

using namespace yandrel;
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// One list for the whole process, because the sink is a plain function with no test object to
// write to. SetUp empties it, so a test sees only its own lines.
std::vector<std::string>& Traced() {
    static std::vector<std::string> lines;
    return lines;
}
void Trace(const std::string& line) { Traced().push_back(line); }

// The events a reload must not raise: the story's, the screens' and the analytics'.
std::vector<std::string> StoryEvents(const std::vector<std::string>& lines) {
    // A line counts when a family's text occurs anywhere in it, and a line that holds two of them
    // is listed twice. That is enough for the callers, which only compare the result with an empty
    // list.
    std::vector<std::string> found;
    for (const std::string& line : lines) {
        for (const char* family : {"OnDecisionAccept", "OnDecisionStarted", "OnScreenFinished", "TrackEvents."}) {
            if (line.find(family) != std::string::npos) found.push_back(line);
        }
    }
    return found;
}

constexpr const char* kInfoText = "loc_lvl_001A_info_text";

class ContentWatchTest : public ::testing::Test {
protected:
    // Boots the game on a private copy of the content and runs it into Lvl_001A. The trace is
    // emptied and hooked up last, so the events of the start itself don't count. A failed ASSERT
    // here skips the test's body, but TearDown still runs.
    void SetUp() override {
        // The process id and the test's name keep test processes that run side by side out of each
        // other's folders.
        root = fs::temp_directory_path() / ("yandrel-watch-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        // The root has to exist before the copy below, which creates "content" but not its parent.
        fs::create_directories(root);
        fs::copy(YANDREL_STORY_FIXTURE_DIR, root / "content", fs::copy_options::recursive);
        engine::Assets::ClearCache();
        // Settings that would make any other run report.
        ::setenv("YANDREL_ANALYTICS_TOKEN", "01234567-89ab-cdef-0123-456789abcdef", 1);
        ::setenv("YANDREL_ANALYTICS_URL", "http://127.0.0.1:9", 1);
        app::CommandLine options = test::HeadlessOptions(root / "data");
        options.contentDir = (root / "content").string();
        options.level = "Lvl_001A";
        options.watch = true;
        app = std::make_unique<app::GameApp>(options);
        ASSERT_TRUE(app->Boot(app::MakeHeadlessPlatform(options)));
        for (int i = 0; i < 5; ++i) ASSERT_TRUE(app->Frame());
        ASSERT_EQ(Main::ScreenManager()->GetCurrentScreenName(), "Lvl_001A");
        Traced().clear();
        EventTrace::SetSink(&Trace);
    }
    // The sink goes first, so nothing the game raises while it is destroyed is traced. The game
    // goes before its folder is deleted, since it is still watching and reading it.
    void TearDown() override {
        EventTrace::SetSink(nullptr);
        app.reset();
        ::unsetenv("YANDREL_ANALYTICS_TOKEN");
        ::unsetenv("YANDREL_ANALYTICS_URL");
        engine::Assets::ClearCache();
        engine::Content::SetRoot(previousRoot);  // the game set it to the copy, which goes now
        fs::remove_all(root);
    }

    // Throws on text that is no JSON, so it suits files that are whole at that moment.
    json ReadJson(const std::string& path) const { return json::parse(std::ifstream(root / "content" / path)); }
    // Read as binary, so that saving the result again restores the file byte for byte.
    std::string ReadText(const std::string& path) const {
        std::ifstream in(root / "content" / path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Writes the file as an editor saves it, then runs the frame that should show it.
    void Save(const std::string& path, const std::string& text) {
        // The temporary stream closes at the end of this statement, so the whole text is on disk
        // before the frame runs.
        std::ofstream(root / "content" / path, std::ios::binary | std::ios::trunc) << text;
        ASSERT_TRUE(app->Frame());
    }
    // The file is written anew from the parsed JSON, so its layout may change along with the
    // edited values.
    void Edit(const std::string& path, const std::function<void(json&)>& edit) {
        json j = ReadJson(path);
        edit(j);
        Save(path, j.dump(2));
    }

    // The text on screen of the view that shows `locaId`.
    std::string Shown(const std::string& locaId) const {
        std::vector<LocaBehaviour*> views;
        app->world().FindAll(views, true);
        for (LocaBehaviour* view : views) {
            // The first matching view decides. Its Text component is expected on the same object.
            if (view->ShownLocaId() == locaId) return view->object().GetComponent<engine::Text>()->text();
        }
        // A readable answer instead of an empty one, so a failed comparison names the id that was
        // missing.
        return "(no view shows " + locaId + ")";
    }
    // Null when no point has the id. Look it up again after a level is rebuilt, as the old level's
    // points go with it.
    DecisionNodeBehaviour* DecisionPoint(const std::string& id) const {
        std::vector<DecisionNodeBehaviour*> points;
        app->world().FindAll(points, true);
        for (DecisionNodeBehaviour* point : points) {
            if (point->Id() == id) return point;
        }
        return nullptr;
    }
    // Empty both when there is no overlay and when its message is blank.
    std::string Overlay() const {
        auto found = app->world().FindByPath(std::string(ContentWatcher::OVERLAY_NAME) + "/Message", true);
        return found.empty() ? "" : found[0]->GetComponent<engine::Text>()->text();
    }

    fs::path root;
    // Read while the fixture is constructed, before SetUp boots the game and moves the root to the
    // copy.
    std::string previousRoot = engine::Content::Root();
    std::unique_ptr<app::GameApp> app;
};

}  // namespace

TEST_F(ContentWatchTest, ATextALevelAndAStoryFileShowWithoutARestartAndRaiseNoStoryEvent) {
    // As a loaded game would have it: one decision accepted before.
    AcceptedDecisionsModel::AcceptedDecisionsId = {"dec_001"};
    // Set by hand on the present tree only. A reloaded tree can't inherit it and has to work it
    // out from the accepted list, which is checked further down.
    Main::Definitions()->DecisionTree->Get("dec_001").WasAccepted = true;

    Edit("Resources/loca.json", [](json& j) {
        for (auto& [code, text] : j["dynamic_loca"][kInfoText].items()) text = "Watched " + code;
    });
    EXPECT_EQ(Shown(kInfoText), "Watched SK") << "the text on screen, in the profile's language";

    // The player has walked a step; the level's template gains an object.
    IngameScreenBehaviour* before = Main::ScreenManager()->CurrentScreen();
    engine::SceneObject& player = before->object().GetComponentInChildren<PlayerBehaviour>()->object();
    // A copy, not a reference: the player object is replaced by the rebuild. The offset tells a
    // kept position from a fresh start: a player at (1, 0, 2) must be found at (1.5, 0, 2.25), not
    // back at (1, 0, 2).
    const glm::vec3 stoodAt = player.transform().position() + glm::vec3(0.5f, 0.0f, 0.25f);
    player.transform().SetPosition(stoodAt);
    Edit("templates/Lvl_001A.json", [](json& j) {
        j["children"].push_back({{"name", "WatchedStone"}, {"position", {1.0, 0.0, 1.0}}});
    });
    // Fetched again, because the screen held in `before` belongs to the level that was torn down.
    IngameScreenBehaviour* rebuilt = Main::ScreenManager()->CurrentScreen();
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_EQ(app->world().FindByPath("Lvl_001A/WatchedStone", true).size(), 1u);
    EXPECT_EQ(app->world().FindByPath("Lvl_001A", true).size(), 1u) << "the old level is gone";
    const glm::vec3 now = rebuilt->object().GetComponentInChildren<PlayerBehaviour>()->object().transform().position();
    EXPECT_NEAR(now.x, stoodAt.x, 1e-3f);
    EXPECT_NEAR(now.z, stoodAt.z, 1e-3f);
    EXPECT_EQ(Shown(kInfoText), "Watched SK") << "the rebuilt level reads the reloaded texts";

    // The first decision now leads to the other second level, without a comics.
    Edit("Resources/ScreenData/screens_stage1.json", [](json& j) {
        j["DecisionScreensData"][0]["NextLevelScreenId"] = "Lvl_002B";
        j["DecisionScreensData"][0]["NextComicsScreenId"] = nullptr;
    });
    ASSERT_TRUE(app->Frame());
    EXPECT_EQ(Overlay(), "");
    // Checked before the decision below is accepted, as that rightly raises story events into the
    // same trace.
    EXPECT_EQ(StoryEvents(Traced()), std::vector<std::string>{}) << "the reloads raised story events";
    EXPECT_TRUE(Main::Definitions()->DecisionTree->Get("dec_001").WasAccepted) << "taken from the accepted list";
    DecisionNodeBehaviour* point = DecisionPoint("dec_000");
    ASSERT_NE(point, nullptr);
    // Compares addresses: a point still bound to the replaced tree would differ here even if the
    // node's values were equal.
    EXPECT_EQ(point->Model, &Main::Definitions()->DecisionTree->Get("dec_000")) << "bound to the new node";

    // SetUp put a token and a URL in the environment, so it is the watch option that keeps this
    // false.
    EXPECT_FALSE(engine::ServiceSettings::Current().AnalyticsConfigured()) << "a --watch run reports nothing";

    AcceptDecisionCommand(*point->Model).Execute();
    ASSERT_TRUE(app->Frame());
    EXPECT_EQ(Main::ScreenManager()->GetCurrentScreenName(), "Lvl_002B") << "the next screen follows the new file";
    EXPECT_EQ(AcceptedDecisionsModel::AcceptedDecisionsId, (std::vector<std::string>{"dec_001", "dec_000"}));
}

// Each case saves one broken file, expects the overlay to explain it and the running game to stay
// as it was, then saves the good text back.
TEST_F(ContentWatchTest, AChangeThatFailsItsChecksKeepsTheOldContentAndShowsWhyUntilTheNextGoodOne) {
    // Makes dec_000 a decision the player's progress depends on, which the case that removes it
    // from the graph needs.
    AcceptedDecisionsModel::AcceptedDecisionsId = {"dec_000"};
    struct Case {
        const char* what;
        std::string file;
        std::function<std::string(std::string)> breakIt;
        std::string shown;  // a part of the overlay's message
    };
    const std::vector<Case> cases = {
        {"a text table that is no JSON", "Resources/loca.json",
         [](std::string text) { return text.substr(0, text.size() / 2); }, "Resources/loca.json"},
        {"a text without the profile's language", "Resources/loca.json",
         [](std::string text) {
             json j = json::parse(text);
             // Still valid JSON, so the refusal has to come from the check of the languages and
             // not from the parser.
             j["dynamic_loca"][kInfoText].erase("SK");
             return j.dump(2);
         },
         kInfoText},
        {"a level object with a field of the wrong type", "templates/Lvl_001A.json",
         [](std::string text) {
             json j = json::parse(text);
             // A string where a position's numbers belong. The message must give the place inside
             // the file too, hence the "/children/" it is searched for.
             j["children"].push_back({{"name", "Bad"}, {"position", "here"}});
             return j.dump(2);
         },
         "templates/Lvl_001A.json: /children/"},
        {"a decisions file without the accepted decision", "Resources/DecisionData/decisions_stage1.json",
         [](std::string text) {
             json j = json::parse(text);
             auto& nodes = j["DecisionData"];
             for (auto it = nodes.begin(); it != nodes.end(); ++it) {
                 if ((*it)["Id"] == "dec_000") {
                     nodes.erase(it);
                     // The erase has invalidated the iterator, so the loop must end here.
                     break;
                 }
             }
             // Links to the removed decision go as well. The graph is then consistent in itself,
             // and only the player's accepted list still asks for dec_000.
             for (auto& node : nodes) {
                 for (const char* links : {"ParentDecisions", "BlockingDecisions", "RequiredDecisions"}) {
                     auto& list = node[links];
                     list.erase(std::remove(list.begin(), list.end(), "dec_000"), list.end());
                 }
             }
             return j.dump(2);
         },
         "dec_000"},
        {"a level list without the current level", "Resources/LevelList.json",
         [](std::string text) {
             json j = json::parse(text);
             // The first entry has to be the level being played, since the message is expected to
             // name Lvl_001A.
             j["Levels"].erase(j["Levels"].begin());
             return j.dump(2);
         },
         "Lvl_001A"},
    };
    const std::string shownText = Shown(kInfoText);
    for (const Case& c : cases) {
        const std::string good = ReadText(c.file);
        // Taken anew for each case, because restoring the good file at the end of the previous one
        // may have replaced the level or the tree.
        const IngameScreenBehaviour* level = Main::ScreenManager()->CurrentScreen();
        const DecisionTreeDefinition* tree = Main::Definitions()->DecisionTree.get();
        Save(c.file, c.breakIt(good));
        EXPECT_NE(Overlay().find(c.file), std::string::npos) << c.what << ": " << Overlay();
        EXPECT_NE(Overlay().find(c.shown), std::string::npos) << c.what << ": " << Overlay();
        EXPECT_EQ(Shown(kInfoText), shownText) << c.what;
        EXPECT_EQ(Main::ScreenManager()->CurrentScreen(), level) << c.what << ": the level was not rebuilt";
        EXPECT_EQ(Main::Definitions()->DecisionTree.get(), tree) << c.what << ": the graph was not replaced";
        // Without this the next case would start from content that is already broken, and its
        // message could come from the wrong file.
        Save(c.file, good);
        EXPECT_EQ(Overlay(), "") << c.what << ": the next good change clears the overlay";
    }
    // Covers all ten saves, the five refused and the five accepted.
    EXPECT_EQ(StoryEvents(Traced()), std::vector<std::string>{});
}
