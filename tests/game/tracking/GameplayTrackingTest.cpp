// The game's analytics end to end: the real game, headless, plays the river road from a first
// start (the frozen story's river road, tests/record/river_road.yscript, with a run by double
// tap added) while the analytics and the app activation point at a local server.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <sstream>

#include "app/GameApp.h"
#include "engine/app/Application.h"
#include "engine/base/Log.h"
#include "engine/reporting/AnalyticsClient.h"
#include "game/core/EventAggregator.h"
#include "tests/support/HeadlessGame.h"
#include "tests/support/ReportingFixture.h"

using namespace yandrel;

namespace {

std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// "MM/dd/yyyy HH:mm:ss" in digits (0 stands for a digit): the same in every locale.
bool IsInvariantTime(const std::string& text) {
    const std::string shape = "00/00/0000 00:00:00";
    if (text.size() != shape.size()) return false;
    for (size_t i = 0; i < shape.size(); ++i) {
        const bool digit = std::isdigit(static_cast<unsigned char>(text[i])) != 0;
        if (shape[i] == '0' ? !digit : text[i] != shape[i]) return false;
    }
    return true;
}

void ReplaceOnce(std::string& text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
}

class GameplayTrackingTest : public ::test::ReportingFixture {
protected:
    // The river road from a first start with the consent answered by `consentButton`, a run
    // to the square's first spot by double tap, and after the return to the main menu a new
    // game through its opening comics onto the square, left through the pause menu's way back
    // to the main menu, where the script ends with the game still there.
    std::string RiverRoadScript(const std::string& consentButton) {
        std::string script = ReadText(YANDREL_TEST_DATA_DIR "/../record/river_road.yscript");
        std::string result = script;
        [&] {
            ReplaceOnce(result, "\nclick AcceptButton\n", "\nclick " + consentButton + "\n");
            ReplaceOnce(result, "\ntapworld 1.2 0 -0.9\n", "\ndoubletapworld 1.2 0 -0.9\n");
            ReplaceOnce(result, "\nprint DecisionWindow(Clone)/Frame/Panel/BlockedPanel\n", "\n");
            ReplaceOnce(result, "\nexpect-scene MainMenu\nquit",
                        "\nexpect-scene MainMenu\nclick NewGameButton\nframes 2\n"
                        // The first game's autosave is on record: the menu asks before the new one.
                        "click NewStoryWindow/Window/ConfirmButton\nframes 2\n"
                        "click PlayButton\nframes 2\nclick PlayButton\nframes 2\nclick PlayButton\nframes 2\n"
                        "click IngameMenu(Clone)/PauseCanvas/PauseButton\nframes 2\n"
                        "click MenuCanvas/PausedMenu/Window/Panel/Scroll/Column/MainMenuButton\nframes 3\n"
                        "expect-scene MainMenu\n");
        }();
        const std::string path = (dataDir / "river_road.yscript").string();
        std::ofstream(path) << result;
        return path;
    }
    std::string ScriptOf(const std::string& lines) {
        const std::string path = (dataDir / "short.yscript").string();
        std::ofstream(path) << lines;
        return path;
    }

    // Runs the game on `script` to the script's end, then `afterScript` while the game is
    // still there, and shuts it down. The queue is moved on until empty at both points, so
    // that what a run reports has reached the server when the run ends.
    // `everyFrame` runs after each frame with the frame's number (the outside world changing
    // during the run).
    void RunGame(const std::string& script, const std::function<void(engine::World&)>& afterScript = {},
                 const std::function<void(int)>& everyFrame = {}) {
        app::CommandLine options = yandrel::test::HeadlessOptions(dataDir);
        options.script = script;
        app::GameApp game(options);
        ASSERT_TRUE(game.Boot(app::MakeHeadlessPlatform(options)));
        for (int frame = 1; game.Frame(); ++frame) {
            if (everyFrame) everyFrame(frame);
        }
        EXPECT_TRUE(PollUntil(QueueEmpty));
        if (afterScript) afterScript(game.world());
        EXPECT_TRUE(PollUntil(QueueEmpty));
        EXPECT_EQ(game.Shutdown(), 0);
    }
};

TEST_F(GameplayTrackingTest, WithoutConsentNothingOfTheAnalyticsIsSentQueuedOrStoredWhileActivationIsReported) {
    ConfigureActivation();
    RunGame(RiverRoadScript("DeclineButton"), [](engine::World& world) {
        world.SendAppFocus(false);
        world.SendAppFocus(true);
    });
    EXPECT_FALSE(engine::Log::Contains("InitTrackerAndStartSession(): tracking is on"));
    int activations = 0;
    for (const auto& r : server.Requests()) {
        EXPECT_EQ(r.path.find("/track/"), std::string::npos) << r.path;
        activations += r.path == "/4242/activities";
    }
    EXPECT_EQ(activations, 1);
    EXPECT_FALSE(FileExists(engine::ReportQueue::FILE_NAME));
    EXPECT_FALSE(FileExists(engine::AnalyticsClient::ID_FILE_NAME));
}

TEST_F(GameplayTrackingTest, AfterConsentTheWholeStoryIsReportedInOrderAndTheLastReportsGoOnTheNextStart) {
    RunGame(RiverRoadScript("AcceptButton"), [](engine::World& world) {
        world.SendAppFocus(false);
        world.SendAppFocus(true);
    });

    const std::vector<std::string> expected = {
        "session_start",
        "screen_played",                  // the opening comics
        "double_tap_sprint_detected",     // the square
        "dialogue_interaction_detected",  // Zora
        "decision_rejected",              // the forest signpost, declined
        "decision_accepted",              // the path to the jetty
        "screen_played",
        "dialogue_interaction_detected",  // Beňo
        "decision_accepted",              // the ferry
        "screen_played",
        "dialogue_interaction_detected",  // Hedviga
        "decision_rejected",              // the beacon, blocked: OK
        "decision_accepted",              // the lamp
        "screen_played",
        "screen_played",  // the ending comics
        "story_end",
        "screen_played",  // a new game's opening comics
        "story_quit",     // its square, left through the pause menu
        "session_end",    // focus lost
        "session_start",  // and back
    };
    EXPECT_EQ(AcceptedEventTypes(), expected);

    const std::vector<std::string> plain = {"game_version", "timestamp", "screen_name"};
    const std::vector<std::string> timed = {"game_version", "begin_time", "end_time", "total_seconds", "screen_name"};
    struct Seen {
        std::string type, screen, detail;
    };
    std::vector<Seen> seen;
    for (const auto& command : AcceptedCommands()) {
        const std::string type = command.Text("/data/event_type");
        const yandrel::test::JsonProbe p = command.At("/data/properties");
        if (type == "session_start" || type == "session_end") continue;
        std::vector<std::string> keys = p.Keys("");
        if (type == "screen_played" || type == "story_end" || type == "story_quit") {
            EXPECT_EQ(keys, timed) << type;
            EXPECT_TRUE(IsInvariantTime(p.Text("/begin_time"))) << p.Dump("/begin_time");
            EXPECT_TRUE(IsInvariantTime(p.Text("/end_time"))) << p.Dump("/end_time");
            EXPECT_TRUE(p.IsDecimal("/total_seconds"));
            EXPECT_GE(p.Number("/total_seconds"), 0.0);
        } else {
            EXPECT_EQ(std::vector<std::string>(keys.begin(), keys.begin() + 3), plain) << type;
            EXPECT_TRUE(p.IsDecimal("/timestamp")) << type;
            keys.erase(keys.begin(), keys.begin() + 3);
        }
        EXPECT_EQ(p.Text("/game_version"), engine::Application::Version());
        std::string detail;
        if (type == "decision_accepted") {
            EXPECT_EQ(keys, std::vector<std::string>{"decision_name"});
            detail = p.Text("/decision_name");
        } else if (type == "decision_rejected") {
            EXPECT_EQ(keys, (std::vector<std::string>{"decision_name", "rejection_type"}));
            detail = p.Text("/decision_name") + " " + p.Text("/rejection_type");
        } else if (type == "dialogue_interaction_detected") {
            EXPECT_EQ(keys, std::vector<std::string>{"dialogue_loca_id"});
            detail = p.Text("/dialogue_loca_id");
        }
        seen.push_back({type, p.Text("/screen_name"), detail});
    }
    const std::vector<std::string> details = {
        "screen_played com_001 ",
        "double_tap_sprint_detected Lvl_001A ",
        "dialogue_interaction_detected Lvl_001A loc_dialogue_zora",
        "decision_rejected Lvl_001A dec_000 NO",
        "decision_accepted Lvl_001A dec_001",
        "screen_played Lvl_001A ",
        "dialogue_interaction_detected Lvl_002B loc_dialogue_beno",
        "decision_accepted Lvl_002B dec_003",
        "screen_played Lvl_002B ",
        "dialogue_interaction_detected Lvl_003A loc_dialogue_hedviga",
        "decision_rejected Lvl_003A dec_004 X",
        "decision_accepted Lvl_003A dec_005",
        "screen_played Lvl_003A ",
        "screen_played end_002 ",
        "story_end end_002 ",
        "screen_played com_001 ",
        "story_quit Lvl_001A ",
    };
    std::vector<std::string> actual;
    for (const Seen& s : seen) actual.push_back(s.type + " " + s.screen + " " + s.detail);
    EXPECT_EQ(actual, details);

    // The session ends that the shutdown reported (quit, then the manager's end) wait in the
    // queue file and go out on the next start, after the consent given before, before its
    // own session start.
    server.Clear();
    EXPECT_TRUE(FileExists(engine::ReportQueue::FILE_NAME));
    RunGame(ScriptOf("frames 3\nexpect-scene MainMenu\n"));
    const std::vector<std::string> next = {"session_end", "session_end", "session_start"};
    EXPECT_EQ(AcceptedEventTypes(), next);

    for (const auto& line : engine::Log::Lines())
        EXPECT_EQ(line.text.find(::test::kTestToken), std::string::npos) << line.text;
}

// The server answers 500 from the start, is down for a stretch of the road, answers 500
// again and only then takes the reports: every one arrives once, in the order made.
TEST_F(GameplayTrackingTest, ReportsMadeWhileTheServerFailsOrIsDownArriveOnceWhenItIsBack) {
    server.AnswerWith(500);
    RunGame(RiverRoadScript("AcceptButton"), {}, [this](int frame) {
        if (frame == 500) server.Stop();
        if (frame == 1200) server.Start();
        if (frame == 1800) server.AnswerWith(200);
    });
    const std::vector<std::string> expected = {
        "session_start",     "screen_played",     "double_tap_sprint_detected", "dialogue_interaction_detected",
        "decision_rejected", "decision_accepted", "screen_played",              "dialogue_interaction_detected",
        "decision_accepted", "screen_played",     "dialogue_interaction_detected", "decision_rejected",
        "decision_accepted", "screen_played",     "screen_played",              "story_end",
        "screen_played",     "story_quit",
    };
    EXPECT_EQ(AcceptedEventTypes(), expected);
    int refused = 0;
    for (const auto& r : server.Requests()) refused += r.answered == 500;
    EXPECT_GT(refused, 1);
}

// A player whose consent is on record is reported at start-up with the analytics cookie id,
// from the very first activation of the run.
TEST_F(GameplayTrackingTest, TheStartUpActivationOfAConsentedPlayerCarriesTheCookieId) {
    ConfigureActivation();
    RunGame(ScriptOf("frames 2\nclick Flags/English\nframes 2\nclick AcceptButton\nframes 2\nexpect-scene MainMenu\n"));
    std::string cookie = ReadText((dataDir / engine::AnalyticsClient::ID_FILE_NAME).string());
    cookie.erase(cookie.find_last_not_of("\r\n ") + 1);
    ASSERT_EQ(cookie.size(), 36u);
    server.Clear();
    RunGame(ScriptOf("frames 3\nexpect-scene MainMenu\n"));
    std::vector<std::string> activations;
    for (const auto& r : server.Requests())
        if (r.path == "/4242/activities") activations.push_back(r.body);
    ASSERT_EQ(activations.size(), 1u);
    EXPECT_NE(activations[0].find("anon_id=" + cookie), std::string::npos) << activations[0];
}

// Withdrawn on the settings screen: nothing more of the analytics is sent (not the session
// end of focus loss or quit), their files are gone, the activation goes on with a run's own
// id, and the next start asks for the consent again.
TEST_F(GameplayTrackingTest, AfterTheConsentIsWithdrawnNothingOfTheAnalyticsIsSentOrKept) {
    ConfigureActivation();
    RunGame(ScriptOf("frames 2\nclick Flags/English\nframes 2\nclick AcceptButton\nframes 2\nexpect-scene MainMenu\n"
                     "click SettingsButton\nframes 2\nclick WithdrawConsentButton\nwait 0.5\n"
                     "click WithdrawButton\nwait 0.5\nexpect-profile HasAcceptedGdpr false\n"
                     "click BackButton\nframes 2\nexpect-scene MainMenu\n"),
            [this](engine::World& world) {
                EXPECT_FALSE(FileExists(engine::ReportQueue::FILE_NAME));
                EXPECT_FALSE(FileExists(engine::AnalyticsClient::ID_FILE_NAME));
                world.SendAppFocus(false);
                world.SendAppFocus(true);
                world.SendAppPause(true);
                world.SendAppPause(false);
            });
    // The session start went out before the withdrawal; nothing after it.
    EXPECT_EQ(AcceptedEventTypes(), std::vector<std::string>{"session_start"});
    EXPECT_FALSE(FileExists(engine::ReportQueue::FILE_NAME));
    EXPECT_FALSE(FileExists(engine::AnalyticsClient::ID_FILE_NAME));
    int activations = 0;
    for (const auto& r : server.Requests()) activations += r.path == "/4242/activities";
    EXPECT_EQ(activations, 2);  // the start and the resume

    server.Clear();
    RunGame(ScriptOf("frames 3\nexpect-scene Gdpr\nexpect-profile HasAcceptedGdpr false\n"));
    for (const auto& r : server.Requests()) EXPECT_EQ(r.path.find("/track/"), std::string::npos) << r.path;
    EXPECT_FALSE(FileExists(engine::AnalyticsClient::ID_FILE_NAME));
}

}  // namespace
