// The command line of the yandrel executable.
#pragma once

#include <optional>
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
    // --pseudo-loc: every text accented and 40 % longer, to find overflow before a translation.
    bool pseudoLoc = false;
    // --screenshot-at SECONDS FILE: a picture of the frame reached at that (unscaled) time.
    double screenshotAt = -1.0;
    std::string screenshotFile;
    bool help = false;
    bool version = false;

    // Parses argv; on a fault returns false with `error` set.
    bool Parse(const std::vector<std::string>& args, std::string& error);
    static const char* Usage();
};

}  // namespace yandrel::app
