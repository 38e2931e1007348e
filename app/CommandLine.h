// The command line of the yandrel executable: its fields, and the one table of options from
// which the parser, --help and the README's list are made.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/Platform.h"
#include "game/core/RunOptions.h"

namespace yandrel::app {

struct CommandLine {
    bool headless = false;
    double frameTime = 1.0 / 60.0;
    bool frameTimeGiven = false;
    std::string script;
    // --record FILE: the run's inputs and steps as a script that replays it (app/Recording.h).
    std::string record;
    bool keepRunning = false;
    bool traceEvents = false;
    // --stats: print the start-up time, frame times and peak memory when the run ends.
    bool stats = false;
    long long maxFrames = 0;  // 0: no limit
    std::string dataDir;
    std::string contentDir;
    std::optional<unsigned long long> seed;
    int width = 1280;
    int height = 720;
    engine::LogLevel logLevel = engine::LogLevel::Info;
    std::optional<engine::DeviceKind> device;
    // --level ID: an authors' shortcut into the in-game scene with only that level queued.
    std::string level;
    // --new-game, --tutorial, --continue: into the in-game scene as the menu's buttons would.
    // These three and --level exclude each other.
    DevelopmentStart start = DevelopmentStart::None;
    // --goto ID: a new game played by the autopilot to the place ID (app/Goto.h); excludes the four above.
    std::string gotoTarget;
    // --pseudo-loc: every text accented and 40 % longer, to find overflow before a translation.
    bool pseudoLoc = false;
    // --watch: the content folder is watched and its changes applied while the game runs.
    bool watch = false;
    // --hold-pack: content packs that stay on their way (the loading card natively).
    std::vector<std::string> heldPacks;
    // --screenshot-at SECONDS FILE: a picture of the frame reached at that (unscaled) time.
    double screenshotAt = -1.0;
    std::string screenshotFile;
    bool help = false;
    bool version = false;

    // One option: how it is written, what --help says of it, and what it sets.
    struct Option {
        const char* name;            // "--frame-time"
        const char* alias = nullptr;  // a second spelling that --help does not show ("-h")
        // Its values as --help names them, one word each ("SECONDS", "S FILE"); "" for a switch.
        const char* argument = "";
        // Its --help text; each "\n" starts a line of its own under the first.
        const char* help = "";
        // One of the ways into the in-game scene, which exclude each other.
        bool choosesStart = false;
        // Sets the fields from its values (as many as `argument` names, none empty); false,
        // with `error` set, for a value it cannot take.
        bool (*set)(CommandLine& options, const std::vector<std::string>& values, std::string& error) = nullptr;

        // How many values follow the option.
        int ValueCount() const;
    };
    // Every option, in the order --help lists them.
    static std::span<const Option> Options();

    // Parses argv; on a fault returns false with `error` set.
    bool Parse(const std::vector<std::string>& args, std::string& error);
    // The --help text, made from Options().
    static const char* Usage();
};

}  // namespace yandrel::app
