/*
 * Turns the program's arguments into CommandLine fields and prints the help text, both driven by
 * the table kOptions. Parse looks each argument up with Find, collects as many values as the row's
 * argument text names, and hands them to the row's setter, which checks them and writes its field.
 * Usage walks the same rows in the same order, so a new option needs a field and a row but no
 * change to the parser. The setters report a bad value through an error text and false, and Parse
 * stops at the first one.
 */
#include "app/CommandLine.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace yandrel::app {
namespace {

// Accepts the text only when strtod consumes it to the end: "0.5" passes, "1/60" stops at the
// slash and fails. strtod also reads "nan" and "inf", so a caller has to check the range itself.
// The result is written to out even when the answer is false.
bool ParseNumber(const std::string& text, double& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    // The strto functions set errno on overflow but do not clear it on success, so a value left by
    // an earlier call would make a good number look out of range.
    errno = 0;
    out = std::strtod(text.c_str(), &end);
    return errno == 0 && end && *end == '\0';
}

// Base 10 with an optional sign, so "-5" passes here and the caller's range check has to refuse
// it. A number too large for long long sets errno and fails instead of being kept as the clamped
// value.
bool ParseWhole(const std::string& text, long long& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    out = std::strtoll(text.c_str(), &end, 10);
    return errno == 0 && end && *end == '\0';
}

// Digits only: strtoull alone would take "-1" as the largest value.
bool ParseUnsigned(const std::string& text, unsigned long long& out) {
    // The digit test also shuts out a plus sign and leading spaces, which strtoull would skip. A
    // number beyond the largest value still gets this far and is caught by errno below.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return false;
    char* end = nullptr;
    errno = 0;
    out = std::strtoull(text.c_str(), &end, 10);
    return errno == 0 && end && *end == '\0';
}

// Shorter frames than this make a scripted second take ten thousand steps or more, which is no
// longer a test of the game but of patience.
constexpr double kShortestFrameTime = 1.0 / 10000.0;

using Values = std::vector<std::string>;

// A switch that sets one flag.
template <bool CommandLine::*flag>
bool Set(CommandLine& options, const Values&, std::string&) {
    // The member pointer is a template argument, not a captured value, so each instance is a plain
    // function whose address fits Option::set.
    options.*flag = true;
    return true;
}

// An option whose one value is kept as given.
template <std::string CommandLine::*text>
bool Keep(CommandLine& options, const Values& values, std::string&) {
    // Reads the first value without a test: a row that uses this setter must name at least one
    // word in its argument text, or values is empty here.
    options.*text = values[0];
    return true;
}

// Three rows share this one setter and differ only in the enum value; Parse has already refused a
// second way to start before it runs.
template <DevelopmentStart start>
bool Start(CommandLine& options, const Values&, std::string&) {
    options.start = start;
    return true;
}

// The lower bound is written as a negated comparison so that "nan" is refused too: NaN >= x is
// false, and the negation makes that an error, where a plain "less than" would let it through.
// "inf" fails the upper bound. Exactly 0.0001 passes, since the text and 1.0 / 10000.0 round to
// the same double.
bool SetFrameTime(CommandLine& options, const Values& values, std::string& error) {
    const std::string& v = values[0];
    if (!ParseNumber(v, options.frameTime) || !(options.frameTime >= kShortestFrameTime) || options.frameTime > 1.0) {
        error = "--frame-time wants seconds from 0.0001 to 1, not " + v;
        return false;
    }
    options.frameTimeGiven = true;
    return true;
}

// Zero is refused because the field uses 0 for "no limit"; leaving the option out is the way to
// ask for that.
bool SetMaxFrames(CommandLine& options, const Values& values, std::string& error) {
    const std::string& v = values[0];
    if (!ParseWhole(v, options.maxFrames) || options.maxFrames < 1) {
        error = "--max-frames wants a whole number from 1 to " + std::to_string(LLONG_MAX) + ", not " + v;
        return false;
    }
    return true;
}

// Parses into a local first, so the optional seed stays empty on a bad value. Seed 0 is a real
// seed, distinct from no seed given.
bool SetSeed(CommandLine& options, const Values& values, std::string& error) {
    const std::string& v = values[0];
    unsigned long long s = 0;
    if (!ParseUnsigned(v, s)) {
        error = "--seed wants a whole number from 0 to " + std::to_string(ULLONG_MAX) + ", not " + v;
        return false;
    }
    options.seed = s;
    return true;
}

// Splits at the first 'x': "390x844" gives 390 and 844. "x844" fails on the empty width, and
// "390x844x2" fails because the height text "844x2" does not parse to its end. The numbers stay
// long long until the range 16 to 16384 is checked, so the casts to int below cannot lose
// anything.
bool SetSize(CommandLine& options, const Values& values, std::string& error) {
    const std::string& v = values[0];
    const size_t x = v.find('x');
    long long w = 0, h = 0;
    if (x == std::string::npos || !ParseWhole(v.substr(0, x), w) || !ParseWhole(v.substr(x + 1), h) || w < 16 ||
        h < 16 || w > 16384 || h > 16384) {
        error = "--size wants WIDTHxHEIGHT in pixels, such as 390x844, not " + v;
        return false;
    }
    options.width = static_cast<int>(w);
    options.height = static_cast<int>(h);
    return true;
}

// The match is exact and case-sensitive. Without the option the field stays empty, so the reader
// can tell "not given" from either kind.
bool SetDevice(CommandLine& options, const Values& values, std::string& error) {
    const std::string& v = values[0];
    if (v == "desktop") {
        options.device = engine::DeviceKind::Desktop;
    } else if (v == "handheld") {
        options.device = engine::DeviceKind::Handheld;
    } else {
        error = "--device is desktop or handheld, not " + v;
        return false;
    }
    return true;
}

bool SetLogLevel(CommandLine& options, const Values& values, std::string& error) {
    if (!engine::Log::ParseLevel(values[0], options.logLevel)) {
        error = "--log-level is error, warning, info or debug, not " + values[0];
        return false;
    }
    return true;
}

// Only the prefix is tested; rfind with position 0 matches at the very start or not at all. The
// option may be repeated, and each use adds a name to the list.
bool HoldPack(CommandLine& options, const Values& values, std::string& error) {
    const std::string& v = values[0];
    if (v.rfind("level-", 0) != 0 && v.rfind("comics-", 0) != 0) {
        error = "--hold-pack wants a pack name, level-ID or comics-ID, not " + v;
        return false;
    }
    options.heldPacks.push_back(v);
    return true;
}

// Takes two values, the time and then the file. ParseNumber lets "nan" and "inf" through, hence
// the isfinite test; negative times are refused, which keeps a given time apart from the field's
// default of -1.
bool SetScreenshot(CommandLine& options, const Values& values, std::string& error) {
    const std::string& v = values[0];
    options.screenshotFile = values[1];
    if (!ParseNumber(v, options.screenshotAt) || !std::isfinite(options.screenshotAt) || options.screenshotAt < 0) {
        error = "--screenshot-at wants SECONDS FILE, not " + v;
        return false;
    }
    return true;
}

using C = CommandLine;
// Parse calls set without testing it, so each row needs one. The words in argument decide how many
// values are taken, so rewording it for the help text can change the parsing.
const CommandLine::Option kOptions[] = {
    {.name = "--headless",
     .help = "run without window, GPU or sound device, at a fixed frame time",
     .set = &Set<&C::headless>},
    {.name = "--frame-time",
     .argument = "SECONDS",
     .help = "length of one frame, 0.0001 to 1 (default 1/60); fixed for headless\nand scripted runs",
     .set = &SetFrameTime},
    {.name = "--script",
     .argument = "FILE",
     .help = "drive the game with a script of inputs and checks (docs/SCRIPTING.md)",
     .set = &Keep<&C::script>},
    {.name = "--record",
     .argument = "FILE",
     .help = "write the run's inputs and frame steps to FILE, a script whose replay\n"
             "with --script reaches the same state (a bug report)",
     .set = &Keep<&C::record>},
    {.name = "--keep-running",
     .help = "keep the game running after the script's last line",
     .set = &Set<&C::keepRunning>},
    {.name = "--trace-events",
     .help = "print one line for every event the game raises",
     .set = &Set<&C::traceEvents>},
    {.name = "--stats",
     .help = "at exit, print the time to the first screen, frame times, peak memory\n"
             "and, in a window, the renderer's full-screen passes a frame",
     .set = &Set<&C::stats>},
    {.name = "--max-frames", .argument = "N", .help = "stop after N frames", .set = &SetMaxFrames},
    {.name = "--data-dir",
     .argument = "DIR",
     .help = "persistent data folder (default: the per-user data folder)",
     .set = &Keep<&C::dataDir>},
    {.name = "--content",
     .argument = "DIR",
     .help = "content root (default: the shipped content)",
     .set = &Keep<&C::contentDir>},
    {.name = "--seed", .argument = "N", .help = "seed of every random draw, so a run can be repeated", .set = &SetSeed},
    {.name = "--size",
     .argument = "WxH",
     .help = "window or screen size in pixels (default 1280x720)",
     .set = &SetSize},
    {.name = "--device", .argument = "KIND", .help = "desktop (mouse) or handheld (touch) input", .set = &SetDevice},
    {.name = "--level",
     .argument = "ID",
     .help = "go from the first scene straight into the level ID (for authors)",
     .choosesStart = true,
     .set = &Keep<&C::level>},
    {.name = "--new-game",
     .help = "go from the first scene straight into a new game",
     .choosesStart = true,
     .set = &Start<DevelopmentStart::NewGame>},
    {.name = "--tutorial",
     .help = "go from the first scene straight into the tutorial",
     .choosesStart = true,
     .set = &Start<DevelopmentStart::Tutorial>},
    {.name = "--continue",
     .help = "go from the first scene straight into the saved game (exit code 2\n"
             "when the profile holds none, or one this story cannot continue);\n"
             "these three and --level exclude each other",
     .choosesStart = true,
     .set = &Start<DevelopmentStart::Continue>},
    {.name = "--goto",
     .argument = "ID",
     .help = "play a new game to the place ID and stay there: a level, a decision\n"
             "(dec_004, dec_004:blocked), a comics slide (com_002_forest:2) or a\n"
             "text id (exit code 2 when no road reaches it); excludes the four above",
     .choosesStart = true,
     .set = &Keep<&C::gotoTarget>},
    {.name = "--pseudo-loc",
     .help = "every text in the pseudo-language: the English accented and 40 % longer,\n"
             "to find text that a translation would make overflow (docs/CONTENT.md)",
     .set = &Set<&C::pseudoLoc>},
    {.name = "--watch",
     .help = "apply changes of the content folder while the game runs: texts, levels,\n"
             "story files, comics, pictures, sounds; a change that fails its checks\n"
             "is shown on screen (docs/CONTENT.md); sends no analytics (not in the browser)",
     .set = &Set<&C::watch>},
    {.name = "--hold-pack",
     .argument = "NAME",
     .help = "the content pack NAME (level-ID, comics-ID) stays on its way, so the\n"
             "loading card shows where it is needed; the script command `pack`\n"
             "ends its fetch (for authors: natively every pack is here)",
     .set = &HoldPack},
    {.name = "--log-level",
     .argument = "LEVEL",
     .help = "error, warning, info or debug (default info)",
     .set = &SetLogLevel},
    {.name = "--screenshot-at",
     .argument = "S FILE",
     .help = "write a PNG of the first frame at or after S seconds (windowed runs)",
     .set = &SetScreenshot},
    {.name = "--version", .help = "print the version and exit", .set = &Set<&C::version>},
    {.name = "--help", .alias = "-h", .help = "print this text and exit", .set = &Set<&C::help>},
};

// Compares whole names, so "--seed=5" is not found and a value has to be an argument of its own.
// The pointer is into the static table and stays valid for the whole run.
const CommandLine::Option* Find(const std::string& given) {
    for (const CommandLine::Option& option : kOptions) {
        if (given == option.name || (option.alias && given == option.alias)) return &option;
    }
    return nullptr;
}

// The column where --help's explanations begin.
constexpr size_t kHelpColumn = 25;

}  // namespace

// Counts spaces and adds one: "SECONDS" gives 1, "S FILE" gives 2. A double space would therefore
// count as an extra value.
int CommandLine::Option::ValueCount() const {
    const std::string words = argument;
    if (words.empty()) return 0;
    return 1 + static_cast<int>(std::count(words.begin(), words.end(), ' '));
}

std::span<const CommandLine::Option> CommandLine::Options() { return kOptions; }

const char* CommandLine::Usage() {
    // Built on the first call and kept for the rest of the run, so the returned pointer stays
    // valid.
    static const std::string text = [] {
        std::string usage = "usage: yandrel [options]\n";
        for (const Option& option : kOptions) {
            std::string line = std::string("  ") + option.name;
            if (*option.argument) line += std::string(" ") + option.argument;
            // Pads to column 25 but keeps at least one space: "  --screenshot-at S FILE" is 24
            // characters and just fits. A longer row would push its first line to the right, while
            // its further lines still begin at column 25.
            line.resize(std::max(line.size() + 1, kHelpColumn), ' ');
            const std::string help = option.help;
            size_t from = 0;
            // Each pass writes one line up to a newline; the text after the last newline, or all
            // of a one-line help, is written after the loop.
            for (size_t end; (end = help.find('\n', from)) != std::string::npos; from = end + 1) {
                usage += line + help.substr(from, end - from) + "\n";
                line.assign(kHelpColumn, ' ');
            }
            usage += line + help.substr(from) + "\n";
        }
        return usage;
    }();
    return text.c_str();
}

// The arguments must come without the program's name, since whatever is not taken as a value is
// looked up as an option. Fields set before a fault keep their new values, so the object is not to
// be used after false. An ordinary option given twice is no error: the later value replaces the
// earlier one.
bool CommandLine::Parse(const std::vector<std::string>& args, std::string& error) {
    // The first way into the in-game scene that was given; a second one is refused, since
    // either choice would quietly drop the other.
    std::string startGiven;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const Option* option = Find(a);
        if (!option) {
            error = "unknown option " + a;
            return false;
        }
        if (option->choosesStart) {
            if (!startGiven.empty()) {
                error = (startGiven == a ? a + " is given twice" : startGiven + " and " + a + " exclude each other") +
                        ": --new-game, --tutorial, --continue, --level and --goto each choose how the game starts";
                return false;
            }
            startGiven = a;
        }
        // An empty value is refused: it would read as "not given" and quietly fall back to the
        // default (the player's own data folder, the normal start, no script).
        Values values;
        // Values are taken by count, not by look: "--frame-time -1" hands "-1" to the setter,
        // which refuses it. Moving i here makes the outer loop go on behind the last value, while
        // the reference a still names the option in the messages.
        for (int n = option->ValueCount(); n > 0; --n) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            values.push_back(args[++i]);
            if (values.back().empty()) {
                error = a + " needs a value, not an empty text";
                return false;
            }
        }
        if (!option->set(*this, values, error)) return false;
    }
    return true;
}

}  // namespace yandrel::app
