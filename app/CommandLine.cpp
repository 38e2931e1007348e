#include "app/CommandLine.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace yandrel::app {
namespace {

bool ParseNumber(const std::string& text, double& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    out = std::strtod(text.c_str(), &end);
    return errno == 0 && end && *end == '\0';
}

bool ParseWhole(const std::string& text, long long& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    out = std::strtoll(text.c_str(), &end, 10);
    return errno == 0 && end && *end == '\0';
}

// Digits only: strtoull alone would take "-1" as the largest value.
bool ParseUnsigned(const std::string& text, unsigned long long& out) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return false;
    char* end = nullptr;
    errno = 0;
    out = std::strtoull(text.c_str(), &end, 10);
    return errno == 0 && end && *end == '\0';
}

// Shorter frames than this make a scripted second take ten thousand steps or more, which is no
// longer a test of the game but of patience.
constexpr double kShortestFrameTime = 1.0 / 10000.0;

}  // namespace

const char* CommandLine::Usage() {
    return "usage: yandrel [options]\n"
           "  --headless             run without window, GPU or sound device, at a fixed frame time\n"
           "  --frame-time SECONDS   length of one frame, 0.0001 to 1 (default 1/60); fixed for headless\n"
           "                         and scripted runs\n"
           "  --script FILE          drive the game with a script of inputs and checks (docs/SCRIPTING.md)\n"
           "  --keep-running         keep the game running after the script's last line\n"
           "  --trace-events         print one line for every event the game raises\n"
           "  --stats                at exit, print the time to the first screen, frame times and peak memory\n"
           "  --max-frames N         stop after N frames\n"
           "  --data-dir DIR         persistent data folder (default: the per-user data folder)\n"
           "  --content DIR          content root (default: the shipped content)\n"
           "  --seed N               seed of every random draw, so a run can be repeated\n"
           "  --size WxH             window or screen size in pixels (default 1280x720)\n"
           "  --device KIND          desktop (mouse) or handheld (touch) input\n"
           "  --level ID             go from the first scene straight into the level ID (for authors)\n"
           "  --new-game             go from the first scene straight into a new game\n"
           "  --tutorial             go from the first scene straight into the tutorial\n"
           "  --continue             go from the first scene straight into the saved game (exit code 2\n"
           "                         when the profile holds none, or one this story cannot continue);\n"
           "                         these three and --level exclude each other\n"
           "  --pseudo-loc           show every text accented and 40 % longer (finds text that would overflow)\n"
           "  --log-level LEVEL      error, warning, info or debug (default info)\n"
           "  --screenshot-at S FILE write a PNG of the first frame at or after S seconds (windowed runs)\n"
           "  --version              print the version and exit\n"
           "  --help                 print this text and exit\n";
}

bool CommandLine::Parse(const std::vector<std::string>& args, std::string& error) {
    // The first way into the in-game scene that was given; a second one is refused, since
    // either choice would quietly drop the other.
    std::string startGiven;
    const auto startSwitch = [&](const std::string& name) {
        if (!startGiven.empty()) {
            error = (startGiven == name ? name + " is given twice"
                                        : startGiven + " and " + name + " exclude each other") +
                    ": --new-game, --tutorial, --continue and --level each choose how the game starts";
            return false;
        }
        startGiven = name;
        return true;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // An empty value is refused: it would read as "not given" and quietly fall back to the
        // default (the player's own data folder, the normal start, no script).
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            if (out.empty()) {
                error = a + " needs a value, not an empty text";
                return false;
            }
            return true;
        };
        std::string v;
        if (a == "--headless") {
            headless = true;
        } else if (a == "--screenshot-at") {
            if (!value(v) || !value(screenshotFile)) return false;
            if (!ParseNumber(v, screenshotAt) || !std::isfinite(screenshotAt) || screenshotAt < 0) {
                error = "--screenshot-at wants SECONDS FILE, not " + v;
                return false;
            }
        } else if (a == "--keep-running") {
            keepRunning = true;
        } else if (a == "--trace-events") {
            traceEvents = true;
        } else if (a == "--stats") {
            stats = true;
        } else if (a == "--help" || a == "-h") {
            help = true;
        } else if (a == "--version") {
            version = true;
        } else if (a == "--frame-time") {
            if (!value(v)) return false;
            if (!ParseNumber(v, frameTime) || !(frameTime >= kShortestFrameTime) || frameTime > 1.0) {
                error = "--frame-time wants seconds from 0.0001 to 1, not " + v;
                return false;
            }
            frameTimeGiven = true;
        } else if (a == "--script") {
            if (!value(script)) return false;
        } else if (a == "--max-frames") {
            if (!value(v)) return false;
            if (!ParseWhole(v, maxFrames) || maxFrames < 1) {
                error =
                    "--max-frames wants a whole number from 1 to " + std::to_string(LLONG_MAX) + ", not " + v;
                return false;
            }
        } else if (a == "--data-dir") {
            if (!value(dataDir)) return false;
        } else if (a == "--content") {
            if (!value(contentDir)) return false;
        } else if (a == "--seed") {
            if (!value(v)) return false;
            unsigned long long s = 0;
            if (!ParseUnsigned(v, s)) {
                error = "--seed wants a whole number from 0 to " + std::to_string(ULLONG_MAX) + ", not " + v;
                return false;
            }
            seed = s;
        } else if (a == "--size") {
            if (!value(v)) return false;
            const size_t x = v.find('x');
            long long w = 0, h = 0;
            if (x == std::string::npos || !ParseWhole(v.substr(0, x), w) || !ParseWhole(v.substr(x + 1), h) ||
                w < 16 || h < 16 || w > 16384 || h > 16384) {
                error = "--size wants WIDTHxHEIGHT in pixels, such as 390x844, not " + v;
                return false;
            }
            width = static_cast<int>(w);
            height = static_cast<int>(h);
        } else if (a == "--device") {
            if (!value(v)) return false;
            if (v == "desktop") {
                device = engine::DeviceKind::Desktop;
            } else if (v == "handheld") {
                device = engine::DeviceKind::Handheld;
            } else {
                error = "--device is desktop or handheld, not " + v;
                return false;
            }
        } else if (a == "--level") {
            if (!startSwitch(a) || !value(v)) return false;
            level = v;
        } else if (a == "--new-game" || a == "--tutorial" || a == "--continue") {
            if (!startSwitch(a)) return false;
            start = a == "--new-game"   ? DevelopmentStart::NewGame
                    : a == "--tutorial" ? DevelopmentStart::Tutorial
                                        : DevelopmentStart::Continue;
        } else if (a == "--pseudo-loc") {
            pseudoLoc = true;
        } else if (a == "--log-level") {
            if (!value(v)) return false;
            if (!engine::Log::ParseLevel(v, logLevel)) {
                error = "--log-level is error, warning, info or debug, not " + v;
                return false;
            }
        } else {
            error = "unknown option " + a;
            return false;
        }
    }
    return true;
}

}  // namespace yandrel::app
