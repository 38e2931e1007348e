#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "engine/base/Log.h"
#include "engine/content/Content.h"
#include "engine/object/World.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/render/RenderFrame.h"
#include "game/core/AppContext.h"
#include "game/core/EventAggregator.h"
#include "game/core/Main.h"
#include "game/core/SceneBuildIndex.h"
#include "game/loca/LocaManager.h"
#include "game/persistence/PlayerProfileModel.h"
#include "game/persistence/ProfileSerializer.h"
#include "game/story/IngameScreenManager.h"
#include "tests/support/ReferenceFiles.h"
#include "tests/support/HeadlessGame.h"

using namespace yandrel;

namespace {

// The outside world: a backend whose window is minimised and focused by the test.
class WindowedStandIn : public engine::HeadlessPlatform {
public:
    WindowedStandIn() : HeadlessPlatform({320, 240}, 1.0 / 60.0, engine::DeviceKind::Desktop) {}
    void Minimise(bool minimised) { ReportPause(minimised); }
    void Focus(bool focused) { ReportFocus(focused); }
};

// Writes the app callbacks down as words in order of arrival, so that one comparison checks both
// what was heard and in which sequence.
class AppEventEar : public engine::Component {
public:
    std::vector<std::string> heard;

protected:
    void OnAppPause(bool paused) override { heard.push_back(paused ? "pause" : "resume"); }
    void OnAppFocus(bool focused) override { heard.push_back(focused ? "focus" : "blur"); }
};

class GameAppTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running side by side apart, the test name keeps apart
        // the tests of one program.
        dataDir = std::filesystem::temp_directory_path() /
                  ("yandrel-app-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A folder left by an aborted run with the same process id would bring its old data into
        // this test.
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
    }
    void TearDown() override { std::filesystem::remove_all(dataDir); }

    app::CommandLine Options(const std::string& level = "") const {
        app::CommandLine options = test::HeadlessOptions(dataDir);
        options.level = level;
        return options;
    }
    void WriteProfile(const PlayerProfileModel& profile) const {
        test::WriteBytes(dataDir / "profile.DATA", ProfileSerializer::Write(profile));
    }
    // The static text table as loaded so far: empty while no load has happened.
    static std::string LoadedText(const std::string& id) {
        const LocaTable* table =
            AppContext::LocaManager ? AppContext::LocaManager->Definitions().StaticLoca() : nullptr;
        if (!table || !table->count(id)) return "";
        return table->at(id);
    }
    static std::vector<std::string> EventsWithListeners() {
        std::vector<std::string> names;
        for (const EventBase* event : EventAggregator::AllEvents()) {
            if (event->HasListeners()) names.push_back(event->name());
        }
        return names;
    }

    std::filesystem::path dataDir;
};

}  // namespace

TEST_F(GameAppTest, TheBackendsPauseAndFocusReachTheComponentsOfTheAppsWorld) {
    app::GameApp app(Options());
    auto platform = std::make_unique<WindowedStandIn>();
    // Taken before the move below empties the unique_ptr; the test needs it to play the window
    // system.
    WindowedStandIn* window = platform.get();
    ASSERT_TRUE(app.Boot(std::move(platform)));
    auto* ear = app.world().CreateObject("Ear")->AddComponent<AppEventEar>();
    window->Minimise(true);
    window->Minimise(false);
    window->Focus(false);
    EXPECT_EQ(ear->heard, (std::vector<std::string>{"pause", "resume", "blur"}));
}

// The in-game scene's input filter listens on the hub from a static slot; the app's shutdown
// must let go of it while the hub exists, not leave it to the destruction of statics at exit.
TEST_F(GameAppTest, ShutdownAfterTheIngameSceneLeavesNothingListeningOnTheHub) {
    app::GameApp app(Options());
    ASSERT_TRUE(app.Boot(app::MakeHeadlessPlatform(Options())));
    ASSERT_TRUE(app.Frame());
    app.world().LoadScene(ToInt(SceneBuildIndex::Ingame));
    ASSERT_TRUE(app.Frame());
    ASSERT_TRUE(app.Frame());
    // These two checks give the rest its meaning: had nothing been listening before the shutdown,
    // an empty list afterwards would prove nothing.
    ASSERT_NE(Main::InputManager(), nullptr);
    ASSERT_TRUE(EventAggregator::OnFilteredObjectSet.HasListeners());
    EXPECT_EQ(app.Shutdown(), 0);
    EXPECT_EQ(Main::InputManager(), nullptr);
    EXPECT_EQ(Main::Models(), nullptr);
    EXPECT_EQ(AppContext::LocaManager, nullptr);
    EXPECT_EQ(EventsWithListeners(), std::vector<std::string>{});
}

TEST_F(GameAppTest, TheDevelopmentLevelIsARunOptionFilledAtEveryBoot) {
    {
        app::GameApp app(Options("Lvl_999A"));
        // The level can only come from the options given to the app, since those used for the
        // platform carry none.
        ASSERT_TRUE(app.Boot(app::MakeHeadlessPlatform(Options())));
        ASSERT_TRUE(app.Frame());  // the first scene, then straight on into the in-game scene
        ASSERT_TRUE(app.Frame());
        ASSERT_NE(Main::ScreenManager(), nullptr);
        EXPECT_EQ(Main::ScreenManager()->GetCurrentScreenName(), "Lvl_999A");
        EXPECT_EQ(app.world().FindFirst<AppContext>()->Options().DevelopmentLevelId, "Lvl_999A");
    }
    // The first app is destroyed at the end of the block above, so a level that survived in static
    // state would show up in this one.
    app::GameApp next(Options());
    ASSERT_TRUE(next.Boot(app::MakeHeadlessPlatform(Options())));
    EXPECT_EQ(next.runOptions().DevelopmentLevelId, "");
    ASSERT_TRUE(next.Frame());
    // Without a level the start does not go on to the in-game scene by itself, so the test loads
    // it.
    next.world().LoadScene(ToInt(SceneBuildIndex::Ingame));
    ASSERT_TRUE(next.Frame());
    ASSERT_TRUE(next.Frame());
    ASSERT_NE(Main::ScreenManager(), nullptr);
    EXPECT_NE(Main::ScreenManager()->GetCurrentScreenName(), "Lvl_999A") << "a normal start";
    EXPECT_TRUE(next.world().FindByPath("Lvl_999A", true).empty());
}

// The switches enter the in-game scene as the menu's buttons and the load screen's button
// will: the start flags say which start it is, and the text tables are already loaded in the
// profile's language (the language screen, which loads them, is skipped) when the in-game
// scene's first frame runs.
TEST_F(GameAppTest, EachStartSwitchSetsTheStartFlagsAndLoadsTheTextTablesFirst) {
    PlayerProfileModel saved;
    saved.HasChosenLanguage = true;
    saved.ChosenLanguage = Language::Czech;
    saved.SavedLevelId = "Lvl_002A";
    saved.AcceptedDecisionsId = StringListData::CopyOf(std::vector<std::string>{"dec_000"});
    PlayerProfileModel savedInTutorial = saved;
    savedInTutorial.HasSavedInTutorial = true;
    savedInTutorial.SavedLevelId = "Lvl_001A";
    savedInTutorial.AcceptedDecisionsId = StringListData::CopyOf(std::vector<std::string>{});
    struct Case {
        DevelopmentStart start;
        const PlayerProfileModel* profile;
        bool load;
        bool tutorial;
        const char* firstScreen;  // a new game opens with the opening comics
    };
    const Case cases[] = {
        {DevelopmentStart::NewGame, &saved, false, false, "ComicsScreen"},
        {DevelopmentStart::Tutorial, &saved, false, true, "ComicsScreen"},
        {DevelopmentStart::Continue, &saved, true, false, "Lvl_002A"},
        // A game saved in the tutorial goes on as the tutorial, as from the load screen.
        {DevelopmentStart::Continue, &savedInTutorial, true, true, "Lvl_001A"},
    };
    for (const Case& c : cases) {
        WriteProfile(*c.profile);
        app::CommandLine options = Options();
        options.start = c.start;
        app::GameApp app(options);
        ASSERT_TRUE(app.Boot(app::MakeHeadlessPlatform(options)));
        ASSERT_TRUE(app.Frame());
        EXPECT_EQ(LoadedText("loc_test_button"), "Zkouška") << "loaded before the in-game scene starts";
        EXPECT_EQ(AppContext::Load, c.load);
        EXPECT_EQ(AppContext::Tutorial, c.tutorial);
        ASSERT_TRUE(app.Frame());
        EXPECT_EQ(app.world().activeScene()->name(), "Ingame");
        ASSERT_NE(Main::ScreenManager(), nullptr);
        const std::string screen = Main::ScreenManager()->GetCurrentScreenName();
        EXPECT_EQ(screen.substr(0, std::string(c.firstScreen).size()), c.firstScreen);
        EXPECT_EQ(app.Shutdown(), 0);
    }
}

TEST_F(GameAppTest, ContinueWithoutASavedGameIsRefusedAndTheProfileIsLeftAlone) {
    PlayerProfileModel noList;
    noList.SavedLevelId = "Lvl_999A";  // a saved game needs its decision list too
    const PlayerProfileModel* const profiles[] = {nullptr, &noList};
    for (const PlayerProfileModel* profile : profiles) {
        std::filesystem::remove(dataDir / "profile.DATA");
        if (profile) WriteProfile(*profile);
        const auto before = profile ? test::ReadBytes(dataDir / "profile.DATA") : std::vector<uint8_t>{};
        app::CommandLine options = Options();
        options.start = DevelopmentStart::Continue;
        app::GameApp app(options);
        ASSERT_TRUE(app.Boot(app::MakeHeadlessPlatform(options)));
        EXPECT_FALSE(app.Frame());
        EXPECT_EQ(app.world().activeScene()->name(), "Language") << "the in-game scene was not asked for";
        EXPECT_FALSE(AppContext::Load);
        EXPECT_EQ(app.Shutdown(), 2);
        if (profile) {
            EXPECT_EQ(test::ReadBytes(dataDir / "profile.DATA"), before);
        }
    }
}

namespace {

// A window whose renderer notes the time of the frame it drew last, and what it had drawn when the
// script asked for a picture.
class DrawCountingWindow : public engine::HeadlessPlatform, public engine::RenderDevice {
public:
    DrawCountingWindow() : HeadlessPlatform({320, 240}, 1.0 / 60.0, engine::DeviceKind::Desktop) {}
    engine::RenderDevice* Renderer() override { return this; }
    void Render(const engine::RenderFrame&) override {
        ++draws;
        lastDrawnAt = engine::Time::UnscaledTime();
    }
    bool ReadPixels(std::vector<uint8_t>&, glm::ivec2&, std::string&) override { return true; }
    bool Screenshot(const std::string&, std::string&) override {
        drawnAtScreenshot = lastDrawnAt;
        screenshotAt = engine::Time::UnscaledTime();
        return true;
    }
    int draws = 0;
    double lastDrawnAt = -1.0, drawnAtScreenshot = -1.0, screenshotAt = -2.0;
};

}  // namespace

// The page runs a scripted play-through ahead of the browser's animation frames, drawing one
// frame in each; a screenshot still gets the picture of the frame before it.
TEST_F(GameAppTest, AScriptedRunInThePageDrawsOneFrameInEachAnimationFrameAndScreenshotsTheCurrentOne) {
    const std::filesystem::path script = dataDir / "shot.yscript";
    const std::string text = "frames 200\nscreenshot shot.png\nframes 5\nquit\n";
    test::WriteBytes(script, std::vector<uint8_t>(text.begin(), text.end()));
    app::CommandLine options = Options();
    options.script = script.string();
    app::GameApp app(options);
    auto platform = std::make_unique<DrawCountingWindow>();
    DrawCountingWindow* window = platform.get();
    ASSERT_TRUE(app.Boot(std::move(platform)));
    int animationFrames = 0;
    while (app.AnimationFrame()) ++animationFrames;
    ++animationFrames;
    EXPECT_NEAR(window->screenshotAt, 200 / 60.0, 1e-6);
    EXPECT_EQ(window->drawnAtScreenshot, window->screenshotAt) << "the screenshot shows the frame before it";
    // One drawn frame per animation frame, and the one the screenshot asked for.
    EXPECT_LE(window->draws, animationFrames + 1);
    EXPECT_LE(animationFrames, 205);
    EXPECT_EQ(app.Shutdown(), 0);  // the window goes with the app
}

TEST_F(GameAppTest, AHugeTextTableIsRefusedByItsSizeAndTheGameStartsAsWithAnyBrokenTable) {
    const std::filesystem::path content = dataDir / "content";
    std::filesystem::copy(YANDREL_STORY_FIXTURE_DIR, content, std::filesystem::copy_options::recursive);
    // A gibibyte, sparse: no room on the disk, and no time or memory to refuse.
    std::filesystem::resize_file(content / "Resources/loca.json", size_t{1} << 30);
    struct RestoreContentRoot {
        std::string previous = engine::Content::Root();
        ~RestoreContentRoot() { engine::Content::SetRoot(previous); }
    } restore;
    app::CommandLine options = Options();
    options.contentDir = content.string();

    engine::Log::ClearRecord();
    app::GameApp app(options);
    ASSERT_TRUE(app.Boot(app::MakeHeadlessPlatform(options)));
    for (int frame = 0; frame < 10; ++frame) ASSERT_TRUE(app.Frame());
    EXPECT_TRUE(engine::Log::Contains(
        engine::LogLevel::Error,
        (content / "Resources/loca.json").string() + ": larger than the 8 MiB allowed for a text table"));
    EXPECT_EQ(LoadedText("loc_test_button"), "") << "no table was loaded";
    EXPECT_EQ(app.world().activeScene()->name(), "Language") << "the first start's screen, as ever";
    EXPECT_EQ(app.Shutdown(), 0);
}
