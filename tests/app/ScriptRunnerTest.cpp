/*
 * Feeds short script texts to a ScriptRunner inside a headless game and checks the frames run, the
 * input seen, the failure text and the exit code. Most tests go through RunScript, which boots a
 * GameApp, puts an InputProbe in its world, loads the script and then steps the world frame by
 * frame between the runner's BeforeFrame and AfterFrame. What the probe and the runner gathered
 * comes back as a ScriptResult. The remaining tests call the runner's loading, number formatting
 * and command table directly, the last of these against the written command list.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "engine/app/Application.h"
#include "engine/input/Input.h"
#include "engine/object/World.h"
#include "game/persistence/ProfileSerializer.h"

using namespace yandrel::app;

namespace {

// Notes what the input state says in every frame.
class InputProbe : public engine::Component {
public:
    // Entries are in the order they happened, and the tests compare the whole list, so an extra or
    // missing event fails them too.
    std::vector<std::string> seen;

protected:
    // Called while the world steps, so it sees the input of the current frame. Within one frame
    // the order of the checks sets the order of the entries: press, release, touches, escape.
    void OnUpdate() override {
        const double t = engine::Time::UnscaledTime();
        if (engine::Input::GetMouseButtonDown(0)) seen.push_back("mouse down " + Pos(engine::Input::MousePosition()));
        if (engine::Input::GetMouseButtonUp(0)) seen.push_back("mouse up");
        for (int i = 0; i < engine::Input::TouchCount(); ++i) {
            const engine::Touch& touch = engine::Input::GetTouch(i);
            if (touch.phase == engine::TouchPhase::Began) {
                // Turns unscaled seconds into a frame number at 60 frames a second. Adding 0.5
                // rounds to the nearest number: a time of 0.11666 s gives 6.9996, which the cast
                // alone would cut to 6 instead of 7.
                seen.push_back("touch " + std::to_string(touch.tapCount) + " at " + std::to_string(int(t * 60 + 0.5)));
            }
        }
        if (engine::Input::GetKeyDown(engine::Key::Escape)) seen.push_back("escape");
    }

private:
    // The casts cut the fraction off, so positions compare as whole pixels.
    static std::string Pos(glm::vec2 p) { return std::to_string(int(p.x)) + "," + std::to_string(int(p.y)); }
};

// The exit code of -1 and the zero frames survive when the script is refused at loading. The
// failure text then holds the loading error, otherwise what the runner reported during the run.
struct ScriptResult {
    int exitCode = -1;
    long long frames = 0;
    std::vector<std::string> seen;
    std::string failure;
};

// Boots a fresh app for each call, so no world carries over from one script to the next. The setup
// callback runs after booting and before the script is loaded, which lets a test place objects for
// the script to find. maxFrames bounds the run even if the script never asks to exit.
ScriptResult RunScript(const std::string& script, engine::DeviceKind device = engine::DeviceKind::Desktop,
              bool keepRunning = false, long long maxFrames = 600,
                       const std::function<void(engine::World&)>& setup = {}) {
    CommandLine options;
    options.headless = true;
    options.seed = 1;
    options.device = device;
    options.maxFrames = maxFrames;
    options.keepRunning = keepRunning;
    options.logLevel = engine::LogLevel::Error;
    // The process id keeps test processes running side by side apart. Calls within one process
    // share the directory, so it is emptied first; it stays after the run, and the profile test
    // reads the saved file from it.
    const auto dataDir = std::filesystem::temp_directory_path() / ("yandrel-script-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dataDir);
    options.dataDir = dataDir.string();
    GameApp app(options);
    ScriptResult run;
    // A fatal ASSERT returns without a value, which does not compile in a function that returns a
    // result, hence EXPECT.
    EXPECT_TRUE(app.Boot(MakeHeadlessPlatform(options)));
    auto* probe = app.world().CreateObject("Probe")->AddComponent<InputProbe>();
    // Start-up replaces the Init scene with the Language scene, and the probe has to outlive that
    // change to go on recording.
    app.world().DontDestroyOnLoad(&probe->object());
    if (setup) setup(app.world());
    // The app's own script option stays unset; this separate runner is driven by hand, so the
    // frames can be counted and the result read.
    ScriptRunner runner(app.world(), *engine::Application::platform(), device, options.frameTime);
    std::string error;
    if (!runner.LoadText("test.yscript", script, error)) {
        run.failure = error;
        return run;
    }
    runner.SetKeepRunning(keepRunning);
    // The exit is checked between BeforeFrame and Step, so a run that is over does not count one
    // more frame: "frames 3" ends with exactly 3. AfterFrame must follow the Step it belongs to.
    while (run.frames < maxFrames) {
        runner.BeforeFrame();
        if (runner.wantsExit()) break;
        app.world().Step(options.frameTime);
        ++run.frames;
        runner.AfterFrame();
    }
    run.exitCode = runner.exitCode();
    run.failure = runner.failure();
    // Copied before Shutdown, because the probe is an object of the app's world.
    run.seen = probe->seen;
    app.Shutdown();
    return run;
}

}  // namespace

TEST(ScriptRunner, StartUpPassesFromTheFirstSceneToTheLanguageScreen) {
    ScriptResult run = RunScript(
        "expect-scene Init\n"
        "frames 1   # the scene loader asks for the language scene before its first frame\n"
        "expect-scene Language\n"
        "expect-active AppContext/SceneLoadManager\n"
        "expect-log World: scene 1 \"Language\" loaded (single)\n"
        "quit\n");
    EXPECT_EQ(run.failure, "");
    EXPECT_EQ(run.exitCode, 0);
    // The single frame is the one "frames 1" asks for; the expectations and quit add none.
    EXPECT_EQ(run.frames, 1);
}

TEST(ScriptRunner, TapsGoThroughTheInputPathOfTheDevice) {
    ScriptResult mouse = RunScript("tap 100 200\nkey escape\nquit\n");
    EXPECT_EQ(mouse.seen, (std::vector<std::string>{"mouse down 100,200", "mouse up", "escape"}));
    // The number after "at" is the frame of the press. The last one comes 39 - 7 = 32 frames after
    // the second, about 0.53 s, so its tap count starts again at 1.
    ScriptResult touch = RunScript("doubletap 50 60\nframes 30\ntap 50 60\nquit\n", engine::DeviceKind::Handheld);
    // Second press 0.1 s (6 frames) after the first; the later tap is too late to count.
    EXPECT_EQ(touch.seen, (std::vector<std::string>{"touch 1 at 1", "touch 2 at 7", "touch 1 at 39"}));
}

TEST(ScriptRunner, WaitRunsFramesUntilThatMuchUnscaledTimePassed) {
    ScriptResult run = RunScript("wait 0.5\nquit\n");
    // Half a second at the default frame time of 1/60 s is 30 frames.
    EXPECT_EQ(run.frames, 30);
    EXPECT_EQ(RunScript("frames 3\n").frames, 3) << "the end of a script ends the run";
    // With keepRunning the end of the script does not end the run, so the limit of 10 frames does.
    EXPECT_EQ(RunScript("frames 3\n", engine::DeviceKind::Desktop, true, 10).frames, 10) << "unless kept running";
}

TEST(ScriptRunner, FailuresNameFileAndLineAndExitWithOne) {
    struct Case {
        const char* script;
        const char* failure;
    };
    // Blank lines and comment lines count in the line number, as the third line of the expect-log
    // case shows. Profile cases start with "frames 1" because there is no profile before the first
    // frame. The value 1e39 is a well-formed number but beyond the largest float, about 3.4e38,
    // and the count 9223372036854775808 is 2^63, one more than a signed 64-bit integer holds.
    const Case cases[] = {
        {"frames 1\nexpect-scene MainMenu\n",
         "test.yscript:2: expect-scene: the active scene is Language, not MainMenu"},
        {"expect-active Nowhere/Thing\n", "test.yscript:1: expect-active: no object at \"Nowhere/Thing\""},
        {"expect-inactive AppContext\n", "test.yscript:1: expect-inactive: AppContext is active"},
        {"\n# comment\nexpect-log never logged\n",
         "test.yscript:3: expect-log: no log line so far contains \"never logged\""},
        {"click Menu/Start\n",
         "test.yscript:1: click: not available yet: this build has no user interface module"},
        {"screenshot out.png\n",
         "test.yscript:1: screenshot: screenshots need a window; the headless backend has none"},
        {"key hyperspace\n", "test.yscript:1: key: unknown key \"hyperspace\""},
        {"profile HasAcceptedGdpr true\n",
         "test.yscript:1: profile: there is no player profile yet (the game manager has not started)"},
        {"frames 1\nprofile Nickname Bob\n",
         "test.yscript:2: profile: the profile has no field \"Nickname\""},
        {"frames 1\nprofile HasAcceptedGdpr yes\n",
         "test.yscript:2: profile: HasAcceptedGdpr is true or false, not yes"},
        {"frames 1\nexpect-profile ChosenLanguage English\n",
         "test.yscript:2: expect-profile: ChosenLanguage is Slovak, not English"},
        // One past the largest count: it must not quietly become the largest one.
        {"frames 9223372036854775808\n",
         "test.yscript:1: frames: wants a number of frames from 0 to 9223372036854775807, not "
         "9223372036854775808"},
        {"frames -1\n",
         "test.yscript:1: frames: wants a number of frames from 0 to 9223372036854775807, not -1"},
        {"wait 1e39\n", "test.yscript:1: wait: wants seconds, not 1e39"},
        {"tap 1e39 0\n", "test.yscript:1: tap: wants a screen point X Y"},
    };
    for (const Case& c : cases) {
        ScriptResult run = RunScript(c.script);
        EXPECT_EQ(run.exitCode, 1) << c.script;
        EXPECT_EQ(run.failure, c.failure);
    }
}

// The browser tests save a profile in one page load and check it in the next through these.
TEST(ScriptRunner, ProfileCommandsSaveThroughTheGamesSavePath) {
    // The first frame has to run before any profile command, since the profile does not exist
    // until then.
    ScriptResult run = RunScript(
        "frames 1\n"
        "profile ChosenLanguage Czech\n"
        "profile HasChosenLanguage true\n"
        "profile SavedLevelId Lvl_002B\n"
        "profile AcceptedDecisionsId dec_000,dec_001\n"
        "expect-profile ChosenLanguage Czech\n"
        "expect-profile AcceptedDecisionsId dec_000,dec_001\n"
        "expect-profile HasAcceptedGdpr false\n"
        "quit\n");
    EXPECT_EQ(run.failure, "");
    // Must stay the same path as the data directory in RunScript.
    const auto file = std::filesystem::temp_directory_path() / ("yandrel-script-" + std::to_string(::getpid())) /
                      "profile.DATA";
    std::ifstream in(file, std::ios::binary);
    // The extra parentheses around the first iterator keep the compiler from reading this line as
    // a function declaration.
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    yandrel::ProfileSerializer::ReadResult read = yandrel::ProfileSerializer::Read(bytes);
    // Fatal, because the lines below dereference the profile; the check on the decision list is
    // fatal for the same reason.
    ASSERT_TRUE(read.profile.has_value()) << read.error;
    EXPECT_EQ(read.profile->ChosenLanguage, yandrel::Language::Czech);
    EXPECT_TRUE(read.profile->HasChosenLanguage);
    EXPECT_EQ(read.profile->SavedLevelId, "Lvl_002B");
    ASSERT_TRUE(read.profile->AcceptedDecisionsId.has_value());
    // The comma-separated word of the script comes back as two separate items.
    EXPECT_EQ(read.profile->AcceptedDecisionsId->items,
              (std::vector<std::optional<std::string>>{"dec_000", "dec_001"}));
}

TEST(ScriptRunner, UnknownCommandOrWrongArgumentCountIsRefusedBeforeRunning) {
    struct Case {
        const char* script;
        const char* failure;
    };
    // The whole script is checked at loading, so a bad second line keeps a good first line from
    // running. Surplus words are quoted together, as in "now please", and a comment at the end of
    // a line adds nothing to the count.
    const Case cases[] = {
        {"frames 1\nteleport 1 2\n", "test.yscript:2: unknown command \"teleport\""},
        {"tap 5\n", "test.yscript:1: tap needs 2 argument(s)"},
        {"frames 3 4\n", "test.yscript:1: frames takes 1 argument(s), not 2: \"4\" is too many"},
        {"quit now please\n", "test.yscript:1: quit takes 0 argument(s), not 2: \"now please\" is too many"},
        {"tapworld 1 0 2 3 # the comment is no word\n",
         "test.yscript:1: tapworld takes 3 argument(s), not 4: \"3\" is too many"},
        // A profile value is one word: a list has no spaces, so a second word is a mistake.
        {"profile SavedLevelId Lvl_001A Lvl_002A\n",
         "test.yscript:1: profile takes 2 argument(s), not 3: \"Lvl_002A\" is too many"},
    };
    for (const Case& c : cases) {
        ScriptResult run = RunScript(c.script);
        EXPECT_EQ(run.failure, c.failure) << c.script;
        EXPECT_EQ(run.frames, 0) << "refused before the first frame: " << c.script;
    }
    // Texts are the rest of the line, spaces and all.
    EXPECT_EQ(RunScript("expect-log   no  such   line  \n").failure,
              "test.yscript:1: expect-log: no log line so far contains \"no  such   line\"");
}

TEST(ScriptRunner, AScriptThatCannotBeReadEndsTheRunWithOneAndSaysWhy) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("yandrel-unreadable-" + std::to_string(::getpid()));
    // An earlier process with the same id may have left files here.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    CommandLine options;
    options.headless = true;
    options.logLevel = engine::LogLevel::Error;
    options.dataDir = (dir / "data").string();
    auto platform = MakeHeadlessPlatform(options);
    engine::World world;
    // Loading needs no booted app, so a bare world and platform are enough to get at the error
    // text.
    ScriptRunner runner(world, *platform, engine::DeviceKind::Desktop, options.frameTime);
    std::string error;
    EXPECT_FALSE(runner.Load(dir.string(), error));
    EXPECT_EQ(error, dir.string() + ": cannot read the script: it is a directory");
    EXPECT_FALSE(runner.Load((dir / "missing.yscript").string(), error));
    EXPECT_EQ(error, (dir / "missing.yscript").string() + ": cannot read the script: there is no such file");

    // The executable's own path: no frame runs, and the exit code says the run failed.
    options.script = dir.string();
    GameApp app(options);
    EXPECT_FALSE(app.Boot(MakeHeadlessPlatform(options)));
    // Shutdown is called even though Boot failed, because it returns the exit code.
    EXPECT_EQ(app.Shutdown(), 1);
    std::filesystem::remove_all(dir);
}

TEST(ScriptRunner, PrintWritesZeroTheSameWhicheverSideItCameFrom) {
    auto nearlyZero = [](engine::World& world) {
        engine::SceneObject* o = world.CreateObject("Nearly");
        // Both x and z are negative and round to zero at three decimals, where plain formatting
        // would print "-0.000".
        o->transform().SetPosition({-0.0001f, 2.5f, -0.0004f});
        world.DontDestroyOnLoad(o);
    };
    // The capture covers everything the run prints, so the expected line is searched for in the
    // output, not compared with the whole of it.
    testing::internal::CaptureStdout();
    ScriptResult run = RunScript("print Nearly\nquit\n", engine::DeviceKind::Desktop, false, 10, nearlyZero);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(run.failure, "");
    EXPECT_NE(out.find("Nearly active=true position=(0.000, 2.500, 0.000)\n"), std::string::npos) << out;
}

TEST(ScriptRunner, PathsMatchByWholeNamesFromTheEndAndAmbiguityIsListed) {
    // Makes two objects of the same name under different parents, so the bare name is ambiguous
    // and a path with the parent is not.
    auto twins = [](engine::World& world) {
        for (const char* parent : {"Left", "Right"}) world.CreateObject("Twin", world.CreateObject(parent));
    };
    ScriptResult run = RunScript("expect-active Left/Twin\nexpect-active Twin\n", engine::DeviceKind::Desktop,
                                 false, 10, twins);
    EXPECT_EQ(run.failure, "test.yscript:2: expect-active: \"Twin\" matches several objects:\n  Left/Twin\n  Right/Twin");
    EXPECT_EQ(RunScript("expect-active Win\n", engine::DeviceKind::Desktop, false, 10, twins).exitCode, 1)
        << "a name matches whole, never a part of it";
}

TEST(ScriptRunner, PrintNumbersHaveThreeDecimalsAndOnlyOneZero) {
    // The minus sign stays only when a digit other than zero is left after rounding, and a NaN
    // loses its sign, which the C library may otherwise print as "-nan".
    const std::pair<float, const char*> cases[] = {
        {-0.0f, "0.000"},
        {-0.0004f, "0.000"},
        {-0.0006f, "-0.001"},  // rounds away from zero: still negative
        {-std::numeric_limits<float>::quiet_NaN(), "nan"},
        {1234.5678f, "1234.568"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(FormatPrintNumber(value), text) << value;
}

// The command list in docs/SCRIPTING.md is what script authors read; it must name every command
// the runner knows, with as many arguments, and nothing else.
TEST(ScriptRunner, TheDocsListEveryCommandWithItsArguments) {
    // The directory comes from a macro that must expand to a string literal.
    const std::string path = std::string(YANDREL_DOCS_DIR) + "/SCRIPTING.md";
    std::ifstream in(path);
    ASSERT_TRUE(in) << "cannot open " << path;
    std::map<std::string, int> documented;
    std::string line;
    bool inGrammar = false;
    while (std::getline(in, line)) {
        // Each "## " heading sets the flag anew, so the next section ends the grammar. A "### "
        // heading does not match and leaves the flag as it is.
        if (line.rfind("## ", 0) == 0) inGrammar = line == "## Grammar";
        // Table rows: | `name ARG ARG` | what it does |
        if (!inGrammar || line.rfind("| `", 0) != 0) continue;
        // Position 3 is just past the opening backquote. For "| `tap X Y` |" the closing one is at
        // 10, so the 7 characters "tap X Y" give the name tap and 2 arguments.
        const size_t close = line.find('`', 3);
        ASSERT_NE(close, std::string::npos) << line;
        std::istringstream words(line.substr(3, close - 3));
        std::string name, arg;
        words >> name;
        int args = 0;
        while (words >> arg) ++args;
        // If a name has several rows, the last one counts.
        documented[name] = args;
    }
    std::set<std::string> known;
    // Checks from the runner to the docs and collects the names; the loop after it goes the other
    // way and finds rows without a command. Failures here are not fatal, so one run lists every
    // mismatch.
    for (const ScriptRunner::CommandSpec& spec : ScriptRunner::Commands()) {
        known.insert(spec.name);
        const auto it = documented.find(spec.name);
        if (it == documented.end()) {
            ADD_FAILURE() << "the command \"" << spec.name << "\" is missing from " << path;
        } else {
            EXPECT_EQ(it->second, spec.args) << "arguments of \"" << spec.name << "\" in " << path;
        }
    }
    for (const auto& [name, args] : documented) {
        if (!known.count(name))
            ADD_FAILURE() << path << " lists \"" << name << "\", which the runner does not know";
    }
}
