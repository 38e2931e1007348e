// A recorded run replays to the same state: the same event trace and the same profile. The
// windowed run gets its inputs as SDL events at the real frame rate, pushed by the harness
// below (it looks up where to tap in the live world, as a player looks at the screen); the
// replay runs headless from the recording alone.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

#include "app/GameApp.h"
#include "app/Recording.h"
#include "app/ScriptProbes.h"
#include "engine/content/Content.h"
#include "engine/platform/InputRecorder.h"
#include "engine/platform/RunRecording.h"
#include "tests/support/HeadlessGame.h"

#ifdef YANDREL_HAS_DESKTOP
#include <SDL2/SDL.h>

#include "engine/platform/desktop/DesktopPlatform.h"
#endif

namespace yandrel::app {
namespace {

namespace fs = std::filesystem;

fs::path FreshFolder(const std::string& name) {
    const fs::path dir = fs::temp_directory_path() / ("yandrel-record-test-" + std::to_string(::getpid())) / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

std::string ReadWhole(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string EventLines(const std::string& out) {
    std::istringstream in(out);
    std::string events;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("[event]", 0) == 0) events += line + "\n";
    }
    return events;
}

// The profile without the times the save stamps on it.
std::string ProfileWithoutTimes(const fs::path& dataDir) {
    const std::string text = ReadWhole(dataDir / "profile.DATA");
    return std::regex_replace(text, std::regex(R"("[A-Za-z]*Time[A-Za-z]*"\s*:\s*"?[^,}"]*"?)"), "TIME");
}

// Replays `recording` headless in a fresh data folder; returns the trace.
std::string Replay(const fs::path& recording, const fs::path& dataDir, int& exitCode) {
    CommandLine options;
    options.headless = true;
    options.script = recording.string();
    options.dataDir = dataDir.string();
    options.traceEvents = true;
    options.logLevel = engine::LogLevel::Error;
    fs::remove_all(dataDir);
    EXPECT_EQ(PrepareReplay(options), 0);
    testing::internal::CaptureStdout();
    GameApp app(options);
    if (app.Boot(MakeHeadlessPlatform(options))) {
        while (app.Frame()) {
        }
    }
    exitCode = app.Shutdown();
    return EventLines(testing::internal::GetCapturedStdout());
}

TEST(RecordReplayTest, ScriptedRoadRecordsAndReplaysToTheSameState) {
    const fs::path dir = FreshFolder("scripted");
    CommandLine options = test::HeadlessOptions(dir / "run");
    options.script = std::string(YANDREL_TEST_DATA_DIR) + "/../record/river_road.yscript";
    options.record = (dir / "run.yscript").string();
    options.traceEvents = true;
    options.seed = 11;
    testing::internal::CaptureStdout();
    int code = 0;
    {
        GameApp app(options);
        ASSERT_TRUE(app.Boot(MakeHeadlessPlatform(options)));
        while (app.Frame()) {
        }
        code = app.Shutdown();
    }
    const std::string recorded = EventLines(testing::internal::GetCapturedStdout());
    ASSERT_EQ(code, 0);
    ASSERT_NE(recorded.find("OnDecisionAccept"), std::string::npos);

    int replayCode = -1;
    const std::string replayed = Replay(dir / "run.yscript", dir / "replay", replayCode);
    EXPECT_EQ(replayCode, 0);
    EXPECT_EQ(replayed, recorded);
    EXPECT_EQ(ProfileWithoutTimes(dir / "replay"), ProfileWithoutTimes(dir / "run"));
    // The run's own recording holds the same frames as the --record file.
    const std::string own = engine::RunRecording::Report((dir / "run" / "recording").string());
    EXPECT_EQ(own.substr(0, own.find("# The run's log:")), ReadWhole(dir / "run.yscript"));
}

// The run's own recording starts before the content's hash is worked out (beside the game,
// so that the start does not wait for reading every content file) and gets it when it is.
TEST(RecordReplayTest, TheRunsOwnRecordingGetsTheContentHashOnceItIsWorkedOut) {
    const fs::path dir = FreshFolder("hash");
    CommandLine options = test::HeadlessOptions(dir / "run");
    const fs::path header = dir / "run" / engine::RunRecording::FOLDER / engine::RunRecording::HEADER_FILE;
    GameApp app(options);
    ASSERT_TRUE(app.Boot(MakeHeadlessPlatform(options)));
    ASSERT_TRUE(app.Frame());
    const std::string hash = ContentHash(engine::Content::Root());
    ASSERT_EQ(hash.size(), 16u);
    for (int frame = 0; frame < 2000 && ReadWhole(header).find("\ncontent " + hash + "\n") == std::string::npos; ++frame) {
        ASSERT_TRUE(app.Frame());
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const std::string text = ReadWhole(header);
    EXPECT_NE(text.find("\ncontent " + hash + "\n"), std::string::npos) << text;
    EXPECT_EQ(text.find(kContentHashPending), std::string::npos) << text;
    EXPECT_EQ(app.Shutdown(), 0);

    // A recording of a run killed before the hash was done replays without a content check.
    std::ofstream(dir / "pending.yscript") << RecordingHeader(CommandLine{}, 1, {320, 240}, engine::DeviceKind::Desktop,
                                                              kContentHashPending, {})
                                           << "step 0.02\n";
    CommandLine replay;
    replay.script = (dir / "pending.yscript").string();
    replay.dataDir = (dir / "replay").string();
    testing::internal::CaptureStderr();
    EXPECT_EQ(PrepareReplay(replay), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr().find("other content"), std::string::npos);
}

// Recorded numbers read back exactly, in their shortest form (a position as "320", not
// "3.2e+02"), on every platform alike.
TEST(RecordReplayTest, NumbersAreShortAndExact) {
    const struct {
        double value;
        const char* text;
    } cases[] = {{320.0, "320"}, {0.1, "0.1"}, {1.569, "1.569"}, {1e-05, "1e-05"}, {-2.5, "-2.5"},
                 {1.0 / 60.0, "0.016666666666666666"}, {0.0, "0"}};
    for (const auto& c : cases) EXPECT_EQ(engine::InputRecorder::DoubleText(c.value), c.text) << c.value;
    EXPECT_EQ(engine::InputRecorder::FloatText(843.5f), "843.5");
    EXPECT_EQ(engine::InputRecorder::FloatText(0.1f), "0.1");
    for (const double v : {1.0 / 3.0, 0.017899999999441363, 123456.789, 6.02e23})
        EXPECT_EQ(std::strtod(engine::InputRecorder::DoubleText(v).c_str(), nullptr), v);
}

TEST(RecordReplayTest, HeaderCarriesTheStartingDataAndRefusesAUsedFolder) {
    const fs::path dir = FreshFolder("header");
    std::ofstream(dir / "profile.DATA") << "{\"HasChosenLanguage\": true}";
    std::ofstream(dir / "analytics-settings.json") << "{}";
    const auto files = StartingDataFiles(dir.string());
    ASSERT_EQ(files.size(), 1u);  // the reporting clients' files stay behind
    CommandLine start;
    start.level = "Lvl_999A";
    start.pseudoLoc = true;
    // The run's first screen offered the report of a crashed run: the replay's must too.
    const std::string header =
        RecordingHeader(start, 42, {390, 844}, engine::DeviceKind::Handheld, "00ff", files, true);
    std::ofstream(dir / "rec.yscript") << header << "step 0.02\n";

    CommandLine options;
    options.script = (dir / "rec.yscript").string();
    options.dataDir = (dir / "replay").string();
    ASSERT_EQ(PrepareReplay(options), 0);
    EXPECT_EQ(options.seed, 42u);
    EXPECT_EQ(options.width, 390);
    EXPECT_EQ(options.height, 844);
    EXPECT_EQ(options.device, engine::DeviceKind::Handheld);
    EXPECT_EQ(options.level, "Lvl_999A");
    EXPECT_EQ(ReadWhole(dir / "replay" / "profile.DATA"), "{\"HasChosenLanguage\": true}");
    EXPECT_FALSE(fs::exists(dir / "replay" / "analytics-settings.json"));
    EXPECT_TRUE(options.pseudoLoc);
    EXPECT_TRUE(fs::exists(dir / "replay" / engine::RunRecording::CRASHED_FOLDER / engine::RunRecording::HEADER_FILE));
    std::string error;
    EXPECT_TRUE(engine::RunRecording::KeepCrashedRun((dir / "replay").string(), error)) << error;
    // A second replay into the same folder would start from what the first left.
    EXPECT_EQ(PrepareReplay(options), 2);

    std::string bytes;
    for (const std::string& s : {std::string(""), std::string("a"), std::string("ab"), std::string("abc\n\xff")}) {
        ASSERT_TRUE(Base64Decode(Base64Encode(s), bytes)) << s;
        EXPECT_EQ(bytes, s);
    }
    EXPECT_FALSE(Base64Decode("ab=c", bytes));
}

#ifdef YANDREL_HAS_DESKTOP

// Pushes the mouse events of a click at a screen point (origin bottom-left) into SDL's queue.
void PushClick(glm::vec2 p, int window_h, int clicks) {
    const int x = static_cast<int>(p.x);
    const int y = window_h - 1 - static_cast<int>(p.y);
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = x;
    motion.motion.y = y;
    SDL_PushEvent(&motion);
    for (const Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = static_cast<Uint8>(clicks);
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }
}

// One thing the harness's player does: click a button, or tap (once or twice) at a world point,
// then let `after` seconds of real time pass.
struct Act {
    std::string click;
    glm::vec3 world{0.0f};
    int taps = 1;
    double after = 0.4;
};

TEST(RecordReplayTest, WindowedRunOfPlatformEventsReplaysHeadless) {
    if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    const fs::path dir = FreshFolder("windowed");
    CommandLine options = test::HeadlessOptions(dir / "run");
    options.headless = false;
    options.record = (dir / "run.yscript").string();
    options.traceEvents = true;
    options.width = 640;
    options.height = 360;
    engine::WindowOptions window;
    window.size = {options.width, options.height};
    std::string error;
    auto platform = engine::CreateDesktopPlatform(window, error);
    if (!platform) GTEST_SKIP() << "no window: " << error;

    // The river road's first two levels: the language, consent, a new game through the
    // opening comics, a walk, Zora's dialogue, a double tap (a run), the decision, the next level.
    const std::vector<Act> acts = {
        {.click = "Flags/Slovak"},
        {.click = "AcceptButton"},
        {.click = "NewGameButton"},
        {.click = "PlayButton"},
        {.click = "PlayButton"},
        {.click = "PlayButton", .after = 0.8},
        {.click = "", .world = {1.2f, 0.0f, -0.9f}, .after = 3.0},
        {.click = "", .world = {2.3f, 1.0f, -1.5f}, .after = 0.6},
        {.click = "DialogueWindow(Clone)/Frame/Panel/CloseButton"},
        {.click = "", .world = {-1.2f, 0.0f, 2.2f}, .taps = 2, .after = 2.5},
        {.click = "", .world = {-1.5f, 1.2f, 3.1f}, .after = 0.6},
        {.click = "DecisionWindow(Clone)/Frame/Panel/AcceptedPanel/DeclineButton"},
        {.click = "", .world = {3.2f, 0.0f, -3.7f}, .after = 5.0},
        {.click = "", .world = {4.6f, 1.2f, -3.4f}, .after = 0.6},
        {.click = "DecisionWindow(Clone)/Frame/Panel/AcceptedPanel/AcceptButton", .after = 1.5},
    };
    testing::internal::CaptureStdout();
    GameApp app(options);
    ASSERT_TRUE(app.Boot(std::move(platform)));
    const ScriptServices services = GameScriptServices(app.world());
    using Clock = std::chrono::steady_clock;
    auto next = Clock::now() + std::chrono::milliseconds(500);
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    size_t done = 0;
    while (done < acts.size() + 1 && Clock::now() < deadline) {
        if (Clock::now() >= next) {
            if (done == acts.size()) break;
            const Act& act = acts[done];
            std::optional<glm::vec2> at;
            if (!act.click.empty()) {
                const auto found = app.world().FindByPath(act.click, false);
                if (found.size() == 1) at = services.clickPoint(*found[0]);
            } else {
                at = services.worldToTapPoint(act.world);
            }
            if (at) {
                // A double tap is two clicks a tenth of a second apart, as fingers make them.
                for (int t = 0; t < act.taps; ++t) {
                    if (t > 0) {
                        for (auto gap = Clock::now() + std::chrono::milliseconds(100); Clock::now() < gap;)
                            ASSERT_TRUE(app.Frame());
                    }
                    PushClick(*at, options.height, t + 1);
                }
                next = Clock::now() + std::chrono::milliseconds(static_cast<int>(act.after * 1000));
                ++done;
            }
        }
        ASSERT_TRUE(app.Frame());
        std::this_thread::sleep_for(std::chrono::milliseconds(12));
    }
    const int code = app.Shutdown();
    const std::string recorded = EventLines(testing::internal::GetCapturedStdout());
    ASSERT_EQ(done, acts.size()) << "the harness could not act on step " << done << "\n" << recorded;
    ASSERT_EQ(code, 0);
    ASSERT_NE(recorded.find("OnDialogueStarted \"loc_dialogue_zora\""), std::string::npos) << recorded;
    ASSERT_NE(recorded.find("Lvl_002B"), std::string::npos) << recorded;

    int replayCode = -1;
    const std::string replayed = Replay(dir / "run.yscript", dir / "replay", replayCode);
    EXPECT_EQ(replayCode, 0);
    EXPECT_EQ(replayed, recorded);
    EXPECT_EQ(ProfileWithoutTimes(dir / "replay"), ProfileWithoutTimes(dir / "run"));
}

#endif

}  // namespace
}  // namespace yandrel::app
