/*
 * Reads a script of one command per line and plays it against the running game, a frame at a time.
 * LoadText checks names and argument counts for the whole script up front and binds each line to
 * its row in the command table. BeforeFrame then drives a state machine: it starts commands until
 * one needs frames or time to pass, and queues input for the coming frame. AfterFrame counts that
 * frame off, so the two must be called in turn round each frame. Handlers share step_, framesLeft_
 * and the tap, walk and pack fields, and a failed command ends the script through Fail with exit
 * code 1.
 */
#include "app/ScriptRunner.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "app/ScriptProfile.h"
#include "engine/base/Log.h"
#include "engine/content/Packs.h"
#include "engine/files/PersistentWrites.h"
#include "engine/files/AtomicFile.h"
#include "engine/input/Input.h"
#include "engine/object/World.h"
#include "engine/platform/RunRecording.h"
#include "engine/render/Presentation.h"
#include "engine/render/RenderFrame.h"

namespace yandrel::app {
namespace {

// The double tap's second press comes this long after the first one.
constexpr double kDoubleTapGap = 0.1;
// Slack for rounding when frame times are summed: ten steps of 0.1 add up to 0.9999999999999999 in
// double, which should still end a wait of one second.
constexpr double kTimeEpsilon = 1e-9;
// walkto gives up when the player has not come to rest after this much unscaled time.
constexpr double kWalkLimit = 30.0;

// The whole string must be a finite number. The empty check is needed because strtof stops at the
// terminator of an empty string too, and isfinite turns away "inf" and "nan", which strtof
// accepts. The value in out may be written even when the result is false.
bool ParseFloat(const std::string& s, float& out) {
    char* end = nullptr;
    errno = 0;
    out = std::strtof(s.c_str(), &end);
    return !s.empty() && end && *end == '\0' && errno == 0 && std::isfinite(out);
}

// Carriage returns go too, so a script with Windows line ends parses the same.
std::string Trim(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return {};
    const size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

// The words of a line, each with where it starts (a text argument runs from there to the end).
std::vector<std::pair<std::string, size_t>> Words(const std::string& line) {
    std::vector<std::pair<std::string, size_t>> words;
    size_t at = 0;
    while ((at = line.find_first_not_of(" \t", at)) != std::string::npos) {
        // The last word has no blank after it, so find_first_of gives npos; min turns that into
        // the end of the line.
        const size_t stop = std::min(line.find_first_of(" \t", at), line.size());
        words.emplace_back(line.substr(at, stop - at), at);
        at = stop;
    }
    return words;
}

}  // namespace

// Keeps printed lines comparable as text: -0.0004 rounds to "-0.000" and is printed as "0.000",
// and a NaN is given one spelling whatever its sign.
std::string FormatPrintNumber(float v) {
    if (std::isnan(v)) return "nan";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.3f", static_cast<double>(v));
    const std::string text = buf;
    return text == "-0.000" ? "0.000" : text;
}

std::string FormatPrintPosition(const glm::vec3& v) {
    return "(" + FormatPrintNumber(v.x) + ", " + FormatPrintNumber(v.y) + ", " + FormatPrintNumber(v.z) + ")";
}

// Each row holds the name, the number of arguments, whether the last argument runs to the end of
// the line, and the handler. The table is static because every loaded Command keeps a pointer to
// its row. A handler may rely on having exactly that many entries in c.args, so a changed count
// must be matched in the handler.
std::span<const ScriptRunner::CommandSpec> ScriptRunner::Commands() {
    static const CommandSpec kCommands[] = {
        {"frames", 1, false, &ScriptRunner::Frames},
        {"wait", 1, false, &ScriptRunner::Wait},
        {"tap", 2, false, &ScriptRunner::Tap},
        {"doubletap", 2, false, &ScriptRunner::DoubleTap},
        {"click", 1, false, &ScriptRunner::Click},
        {"tapworld", 3, false, &ScriptRunner::TapWorld},
        {"doubletapworld", 3, false, &ScriptRunner::DoubleTapWorld},
        {"walkto", 1, false, &ScriptRunner::WalkTo},
        {"tapobject", 1, false, &ScriptRunner::TapObject},
        {"key", 1, false, &ScriptRunner::PressKey},
        {"expect-scene", 1, false, &ScriptRunner::ExpectScene},
        {"expect-active", 1, false, &ScriptRunner::ExpectActive},
        {"expect-inactive", 1, false, &ScriptRunner::ExpectInactive},
        {"expect-text", 2, true, &ScriptRunner::ExpectText},
        {"expect-log", 1, true, &ScriptRunner::ExpectLog},
        {"print", 1, false, &ScriptRunner::Print},
        {"hide", 1, false, &ScriptRunner::Hide},
        {"screenshot", 1, false, &ScriptRunner::Screenshot},
        {"check-layout", 0, false, &ScriptRunner::CheckLayout},
        {"profile", 2, false, &ScriptRunner::SetProfile},
        {"expect-profile", 2, false, &ScriptRunner::ExpectProfile},
        {"quit", 0, false, &ScriptRunner::Quit},
        {"press", 4, false, &ScriptRunner::PressPointer},
        {"release", 4, false, &ScriptRunner::ReleasePointer},
        {"cancel", 4, false, &ScriptRunner::CancelPointer},
        {"hold", 3, false, &ScriptRunner::HoldPointer},
        {"keydown", 1, false, &ScriptRunner::KeyDown},
        {"keyup", 1, false, &ScriptRunner::KeyUp},
        {"resize", 2, false, &ScriptRunner::Resize},
        {"pause", 0, false, &ScriptRunner::Pause},
        {"resume", 0, false, &ScriptRunner::Resume},
        {"step", 1, false, &ScriptRunner::StepFrame},
        {"save-report", 0, false, &ScriptRunner::SaveReport},
        {"pack", 2, false, &ScriptRunner::EndPackFetch},
        {"wait-pack", 2, false, &ScriptRunner::WaitForPack},
        {"recording", 1, false, &ScriptRunner::Header},
        {"seed", 1, false, &ScriptRunner::Header},
        {"size", 2, false, &ScriptRunner::Header},
        {"device", 1, false, &ScriptRunner::Header},
        {"content", 1, false, &ScriptRunner::Header},
        {"start", 1, false, &ScriptRunner::Header},
        {"data-file", 2, false, &ScriptRunner::Header},
        {"trimmed", 0, false, &ScriptRunner::Header},
        {"pseudo-loc", 0, false, &ScriptRunner::Header},
        {"watched", 0, false, &ScriptRunner::Header},
        {"crashed-run", 0, false, &ScriptRunner::Header},
    };
    return kCommands;
}

ScriptRunner::ScriptRunner(engine::World& world, engine::Platform& platform, engine::DeviceKind device,
                           double frameTime)
    : world_(world), platform_(platform), device_(device), frameTime_(frameTime) {}

// On false, error holds the message for the caller to show; nothing is printed here and the
// runner's failure state is untouched.
bool ScriptRunner::Load(const std::string& path, std::string& error) {
    // A directory opens like a file here and reads as nothing, which would pass as an empty
    // script; say what it is instead.
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        error = path + ": cannot read the script: it is a directory";
        return false;
    }
    const engine::AtomicFile::ReadResult read = engine::FileReader::Read(path, engine::FileKind::SCRIPT);
    switch (read.outcome) {
        case engine::AtomicFile::ReadResult::Outcome::Ok:
            return LoadText(path, std::string(read.bytes.begin(), read.bytes.end()), error);
        case engine::AtomicFile::ReadResult::Outcome::NotFound:
            error = path + ": cannot read the script: there is no such file";
            return false;
        case engine::AtomicFile::ReadResult::Outcome::TooLarge:
        case engine::AtomicFile::ReadResult::Outcome::Failed:
            error = path + ": cannot read the script: " + read.error;
            return false;
    }
    return false;
}

// The whole text is checked before anything runs, so a misspelt command on the last line is
// reported before the first frame. Only the commands are replaced: next_ and step_ keep their
// values, so loading belongs before the first BeforeFrame. Loading again also invalidates
// walkCommand_ and packCommand_, which point into commands_.
bool ScriptRunner::LoadText(const std::string& name, const std::string& text, std::string& error) {
    file_ = name;
    commands_.clear();
    std::istringstream lines(text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(lines, raw)) {
        ++lineNo;
        // A hash sign starts a comment anywhere in the line, even inside a text argument:
        // "expect-log room #3" looks for "room".
        const size_t hash = raw.find('#');
        const std::string line = Trim(hash == std::string::npos ? raw : raw.substr(0, hash));
        if (line.empty()) continue;
        const auto words = Words(line);
        const std::string where = file_ + ":" + std::to_string(lineNo) + ": ";
        Command c;
        c.line = lineNo;
        c.name = words[0].first;
        for (const CommandSpec& spec : Commands()) {
            if (c.name == spec.name) c.spec = &spec;
        }
        if (!c.spec) {
            error = where + "unknown command \"" + c.name + "\"";
            return false;
        }
        // The first word is the command itself and does not count as an argument.
        const int given = static_cast<int>(words.size()) - 1;
        const int wanted = c.spec->args;
        if (given < wanted) {
            error = where + c.name + " needs " + std::to_string(wanted) + " argument(s)";
            return false;
        }
        if (given > wanted && !c.spec->textLast) {
            error = where + c.name + " takes " + std::to_string(wanted) + " argument(s), not " +
                    std::to_string(given) + ": \"" + line.substr(words[wanted + 1].second) + "\" is too many";
            return false;
        }
        // All but the last argument are single words. The last one is cut from the line itself
        // when textLast is set, which keeps its inner blanks: "expect-text Menu/Title New  Game"
        // gives "Menu/Title" and "New  Game".
        for (int i = 1; i < wanted; ++i) c.args.push_back(words[i].first);
        if (wanted > 0) {
            c.args.push_back(c.spec->textLast ? line.substr(words[wanted].second) : words[wanted].first);
        }
        commands_.push_back(std::move(c));
    }
    // A script that ends or awaits packs itself must not be held by BeforeFrame while one is
    // loading; otherwise its "pack" line, the very thing that would end the fetch, would not get
    // its turn.
    handlesPacks_ = std::any_of(commands_.begin(), commands_.end(),
                                [](const Command& c) { return c.name == "pack" || c.name == "wait-pack"; });
    return true;
}

// This records the failure and returns normally, so a handler has to return by itself afterwards.
// The loop in BeforeFrame then stops on finished_. The exit is requested even when keepRunning_ is
// set.
void ScriptRunner::Fail(const Command& c, const std::string& message) {
    failure_ = file_ + ":" + std::to_string(c.line) + ": " + c.name + ": " + message;
    std::fprintf(stderr, "%s\n", failure_.c_str());
    std::fflush(stderr);
    finished_ = true;
    wantsExit_ = true;
    exitCode_ = 1;
}

// Reaching the end of the script leaves the game open when keepRunning_ is set, and otherwise asks
// for the exit.
void ScriptRunner::Finish() {
    finished_ = true;
    if (!keepRunning_) wantsExit_ = true;
}

// A null result means Fail has already reported the reason, so callers just return. One active
// match wins even if inactive objects share the path; several matches are an error rather than a
// choice of the first, and the message lists their full paths.
engine::SceneObject* ScriptRunner::Resolve(const Command& c, const std::string& path) {
    std::vector<engine::SceneObject*> active = world_.FindByPath(path, false);
    if (active.size() == 1) return active[0];
    auto listThem = [](const std::vector<engine::SceneObject*>& objects) {
        std::string names;
        for (const auto* o : objects) names += "\n  " + o->Path();
        return names;
    };
    if (active.size() > 1) {
        Fail(c, "\"" + path + "\" matches several objects:" + listThem(active));
        return nullptr;
    }
    // No active match: an inactive object still answers expect-inactive and print.
    std::vector<engine::SceneObject*> all = world_.FindByPath(path, true);
    if (all.size() == 1) return all[0];
    if (all.size() > 1) {
        Fail(c, "\"" + path + "\" matches several inactive objects:" + listThem(all));
        return nullptr;
    }
    Fail(c, "no object at \"" + path + "\"");
    return nullptr;
}

// A handheld gets finger 0 and other devices the left button. The mouse is moved first, so that
// the pointer is already at the point when the button goes down.
void ScriptRunner::Press(glm::vec2 p) {
    if (device_ == engine::DeviceKind::Handheld) {
        engine::Input::QueueTouchBegin(0, p);
    } else {
        engine::Input::QueueMouseMove(p);
        engine::Input::QueueMouseButton(0, true, p);
    }
}

void ScriptRunner::Release(glm::vec2 p) {
    if (device_ == engine::DeviceKind::Handheld) {
        engine::Input::QueueTouchEnd(0, p);
    } else {
        engine::Input::QueueMouseButton(0, false, p);
    }
}

// A handler either does its work at once and leaves step_ at Idle, so that the next command starts
// before the same frame, or sets step_ to the wait that BeforeFrame then works through.
void ScriptRunner::StartCommand(const Command& c) {
    (this->*c.spec->start)(c);
}

// A count of 0 is allowed and costs no frame: BeforeFrame finds nothing left to wait for and moves
// on at once.
void ScriptRunner::Frames(const Command& c) {
    char* end = nullptr;
    errno = 0;
    const long long count = std::strtoll(c.args[0].c_str(), &end, 10);
    if (!end || *end != '\0' || errno != 0 || count < 0) {
        Fail(c, "wants a number of frames from 0 to " + std::to_string(LLONG_MAX) + ", not " + c.args[0]);
        return;
    }
    framesLeft_ = count;
    step_ = Step::WaitFrames;
}

void ScriptRunner::Wait(const Command& c) {
    float seconds = 0;
    if (!ParseFloat(c.args[0], seconds) || seconds < 0) {
        Fail(c, "wants seconds, not " + c.args[0]);
        return;
    }
    // Measured in unscaled time, so a changed game speed does not stretch the wait. AfterFrame
    // moves this deadline on for frames in which the script is held.
    waitUntil_ = engine::Time::UnscaledTime() + seconds;
    step_ = Step::WaitTime;
}

std::optional<glm::vec2> ScriptRunner::ScreenPointOf(const Command& c) {
    glm::vec2 p{0.0f};
    if (!ParseFloat(c.args[0], p.x) || !ParseFloat(c.args[1], p.y)) {
        Fail(c, "wants a screen point X Y");
        return std::nullopt;
    }
    return p;
}

std::optional<glm::vec2> ScriptRunner::WorldTapPointOf(const Command& c) {
    float x, y, z;
    if (!ParseFloat(c.args[0], x) || !ParseFloat(c.args[1], y) || !ParseFloat(c.args[2], z)) {
        Fail(c, "wants a world position X Y Z");
        return std::nullopt;
    }
    // The services are optional functions, and calling an empty one would throw, so commands that
    // need one check for it first.
    if (!services_.worldToTapPoint) {
        Fail(c, "not available yet: this build has no camera module");
        return std::nullopt;
    }
    auto point = services_.worldToTapPoint({x, y, z});
    if (!point) Fail(c, "no main camera shows that point");
    return point;
}

// Only sets up the state. BeforeFrame goes on with PressNext in the same call, so the press still
// reaches the coming frame and the release the one after.
void ScriptRunner::StartTaps(glm::vec2 p, int taps) {
    tapPoint_ = p;
    tapsLeft_ = taps;
    step_ = Step::PressNext;
}

void ScriptRunner::Tap(const Command& c) {
    if (auto p = ScreenPointOf(c)) StartTaps(*p, 1);
}

void ScriptRunner::DoubleTap(const Command& c) {
    if (auto p = ScreenPointOf(c)) StartTaps(*p, 2);
}

void ScriptRunner::TapWorld(const Command& c) {
    if (auto p = WorldTapPointOf(c)) StartTaps(*p, 1);
}

void ScriptRunner::DoubleTapWorld(const Command& c) {
    if (auto p = WorldTapPointOf(c)) StartTaps(*p, 2);
}

// Works out a reachable spot for the object, taps it once and then waits until the player rests.
// Success means the player came to a stop in time; the final position is not compared with the
// target.
void ScriptRunner::WalkTo(const Command& c) {
    if (!services_.reachPointOf || !services_.worldToTapPoint || !services_.playerWalking) {
        Fail(c, "not available yet: this build has no player module");
        return;
    }
    engine::SceneObject* o = Resolve(c, c.args[0]);
    if (!o) return;
    std::string why;
    const std::optional<glm::vec3> target = services_.reachPointOf(*o, why);
    if (!target) {
        Fail(c, "no place to reach \"" + o->Path() + "\" from: " + why);
        return;
    }
    const std::optional<glm::vec2> point = services_.worldToTapPoint(*target);
    if (!point) {
        Fail(c, "no main camera shows " + FormatPrintPosition(*target));
        return;
    }
    // This flag sends the tap's release on to WaitWalk instead of a plain frame wait. The command
    // is kept by address so that a failure many frames later still names its line, and the
    // deadline already runs during the tap.
    walkAfterTap_ = true;
    walkCommand_ = &c;
    walkDeadline_ = engine::Time::UnscaledTime() + kWalkLimit;
    StartTaps(*point, 1);
}

void ScriptRunner::TapObject(const Command& c) {
    if (!services_.objectTapPoint) {
        Fail(c, "not available yet: this build has no camera module");
        return;
    }
    engine::SceneObject* o = Resolve(c, c.args[0]);
    if (!o) return;
    std::string why;
    const std::optional<glm::vec2> point = services_.objectTapPoint(*o, why);
    if (!point) {
        Fail(c, "cannot tap \"" + o->Path() + "\": " + why);
        return;
    }
    StartTaps(*point, 1);
}

// Taps at the element's click point through the normal input queue, so whatever lies over it in
// the interface can still take the tap.
void ScriptRunner::Click(const Command& c) {
    if (!services_.clickPoint) {
        Fail(c, "not available yet: this build has no user interface module");
        return;
    }
    engine::SceneObject* o = Resolve(c, c.args[0]);
    if (!o) return;
    // Resolve also returns an inactive object when no active one matches, so this has to be
    // checked here.
    if (!o->activeInHierarchy()) {
        Fail(c, "\"" + o->Path() + "\" is not active");
        return;
    }
    auto point = services_.clickPoint(*o);
    if (!point) {
        Fail(c, "\"" + o->Path() + "\" is not a user interface element");
        return;
    }
    StartTaps(*point, 1);
}

// Spreads the press over two frames, down in the first and up in the second, followed by the usual
// end of a wait. The recorded keydown and keyup commands queue just one side.
void ScriptRunner::PressKey(const Command& c) {
    const engine::Key key = engine::KeyFromName(c.args[0]);
    if (key == engine::Key::Unknown) {
        Fail(c, "unknown key \"" + c.args[0] + "\"");
        return;
    }
    key_ = static_cast<int>(key);
    step_ = Step::KeyDownNext;
}

// Checks this moment only and does not wait for a scene to load; a script has to put a wait before
// it.
void ScriptRunner::ExpectScene(const Command& c) {
    const engine::Scene* active = world_.activeScene();
    const std::string name = active ? active->name() : "(none)";
    if (name != c.args[0]) Fail(c, "the active scene is " + name + ", not " + c.args[0]);
}

void ScriptRunner::ExpectActiveIs(const Command& c, bool wantActive) {
    engine::SceneObject* o = Resolve(c, c.args[0]);
    if (!o) return;
    if (o->activeInHierarchy() != wantActive) {
        Fail(c, o->Path() + " is " + (o->activeInHierarchy() ? "active" : "inactive"));
    }
}

void ScriptRunner::ExpectActive(const Command& c) {
    ExpectActiveIs(c, true);
}

// A path that matches nothing fails here as well: the object must exist and be inactive.
void ScriptRunner::ExpectInactive(const Command& c) {
    ExpectActiveIs(c, false);
}

void ScriptRunner::Hide(const Command& c) {
    if (engine::SceneObject* o = Resolve(c, c.args[0])) o->SetActive(false);
}

// Passes when the shown text contains the wanted part, with upper and lower case told apart. It
// looks once and does not wait for the text to appear.
void ScriptRunner::ExpectText(const Command& c) {
    if (!services_.textOf) {
        Fail(c, "not available yet: this build has no user interface module");
        return;
    }
    engine::SceneObject* o = Resolve(c, c.args[0]);
    if (!o) return;
    const std::string& wanted = c.args[1];
    auto text = services_.textOf(*o);
    if (!text) {
        Fail(c, o->Path() + " has no text view");
    } else if (text->find(wanted) == std::string::npos) {
        Fail(c, o->Path() + " shows \"" + *text + "\", which does not contain \"" + wanted + "\"");
    }
}

void ScriptRunner::ExpectLog(const Command& c) {
    if (!engine::Log::Contains(c.args[0])) Fail(c, "no log line so far contains \"" + c.args[0] + "\"");
}

// The line goes to standard output and is flushed at once, so a program reading through a pipe
// sees it while the run goes on. The text and the details are added only when their services are
// set.
void ScriptRunner::Print(const Command& c) {
    engine::SceneObject* o = Resolve(c, c.args[0]);
    if (!o) return;
    std::string line = o->Path() + " active=" + (o->activeInHierarchy() ? "true" : "false") +
                       " position=" + FormatPrintPosition(o->transform().position());
    if (services_.textOf) {
        if (auto text = services_.textOf(*o)) line += " text=\"" + *text + "\"";
    }
    if (services_.detailsOf) line += services_.detailsOf(*o);
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

void ScriptRunner::Screenshot(const Command& c) {
    std::string error;
    // A frame the page skipped drawing is drawn now, so the picture is the current one.
    engine::DrawSkippedFrame(platform_);
    if (!platform_.Screenshot(c.args[0], error)) Fail(c, error);
}

void ScriptRunner::CheckLayout(const Command& c) {
    if (!services_.layoutProblems) {
        Fail(c, "the layout report is not available in this build");
        return;
    }
    // In a window the texts are judged against the rendered scene behind the interface too.
    engine::FramePixels scene;
    // Stays null without a renderer, and the report is then made without the picture. Otherwise it
    // points at the local scene, which is only valid until this handler returns.
    const engine::FramePixels* shown = nullptr;
    if (engine::RenderDevice* device = platform_.Renderer()) {
        engine::DrawSkippedFrame(platform_);
        std::string error;
        if (!device->ReadScenePixels(scene.rgbaTopDown, scene.size, error)) {
            Fail(c, "cannot read the rendered scene back: " + error);
            return;
        }
        shown = &scene;
    }
    const std::vector<std::string> problems = services_.layoutProblems(shown);
    if (problems.empty()) return;
    std::string message = std::to_string(problems.size()) + " problem(s) in the laid-out interface:";
    for (const std::string& p : problems) message += "\n  " + p;
    Fail(c, message);
}

// Field names and values are checked when the line runs, not when the script is loaded, so a bad
// one fails only at this point.
void ScriptRunner::SetProfile(const Command& c) {
    std::string error;
    if (!WriteProfileField(world_, c.args[0], c.args[1], error)) Fail(c, error);
}

// Compares the field's text form exactly, so the value must be spelt as ReadProfileField returns
// it. A field that cannot be read fails with its own message rather than as a mismatch.
void ScriptRunner::ExpectProfile(const Command& c) {
    const std::string& field = c.args[0];
    const std::string& value = c.args[1];
    std::string error;
    const std::optional<std::string> actual = ReadProfileField(world_, field, error);
    if (!actual) {
        Fail(c, error);
    } else if (*actual != value) {
        Fail(c, field + " is " + *actual + ", not " + value);
    }
}

// Ends the run even when keepRunning_ is set, unlike running out of commands, and leaves the exit
// code as it is.
void ScriptRunner::Quit(const Command&) {
    finished_ = true;
    wantsExit_ = true;
}

// ---- the commands of a recording (app/Recording.h writes them)

std::optional<glm::vec2> ScriptRunner::PointerPointOf(const Command& c, int at) {
    // X is at index `at` and Y right after it, so the command's row must ask for at least at + 2
    // arguments.
    glm::vec2 p{0.0f};
    if (!ParseFloat(c.args[at], p.x) || !ParseFloat(c.args[at + 1], p.y)) {
        Fail(c, "wants a screen point X Y, not " + c.args[at] + " " + c.args[at + 1]);
        return std::nullopt;
    }
    return p;
}

// A pointer event's time: the backend's clock as the run saw it, or "frame" for an event that
// took the clock of the frame that applied it.
bool ScriptRunner::EventTimeOf(const Command& c, std::optional<double>& time) {
    // Needs a fourth argument, which press, release and cancel have and hold does not. An empty
    // time with a true result stands for the word "frame"; a false result means that Fail was
    // called.
    const std::string& word = c.args[3];
    if (word == "frame") {
        time.reset();
        return true;
    }
    char* end = nullptr;
    errno = 0;
    const double t = std::strtod(word.c_str(), &end);
    if (word.empty() || !end || *end != '\0' || errno != 0 || !std::isfinite(t)) {
        Fail(c, "wants a time in seconds or \"frame\", not " + word);
        return false;
    }
    time = t;
    return true;
}

std::optional<engine::InputRecorder::Pointer> ScriptRunner::PointerOf(const Command& c) {
    auto pointer = engine::InputRecorder::ParsePointer(c.args[0]);
    if (!pointer) Fail(c, "unknown pointer \"" + c.args[0] + "\" (mouse, mouse-right, mouse-middle or finger-N)");
    return pointer;
}

// Takes the pointer, the point and the time in that order and queues nothing unless those it needs
// are good. The event is queued at once and step_ stays Idle, so several events in a row land
// before the same frame.
void ScriptRunner::PointerEvent(const Command& c, PointerAction action) {
    const auto pointer = PointerOf(c);
    if (!pointer) return;
    const auto p = PointerPointOf(c, 1);
    if (!p) return;
    std::optional<double> time;
    // hold carries no time, and the short circuit keeps EventTimeOf from reading an argument that
    // is not there.
    if (action != PointerAction::Hold && !EventTimeOf(c, time)) return;
    if (action == PointerAction::Hold) {
        if (pointer->finger) {
            engine::Input::QueueTouchMove(pointer->code, *p);
        } else {
            engine::Input::QueueMouseMove(*p);
        }
    } else if (pointer->finger) {
        // Fingers keep the number from the recording, so several touches can overlap, where tap
        // uses finger 0 alone.
        if (action == PointerAction::Press) {
            engine::Input::QueueTouchBegin(pointer->code, *p, time);
        } else {
            engine::Input::QueueTouchEnd(pointer->code, *p, action == PointerAction::Cancel, time);
        }
    } else if (action == PointerAction::Cancel) {
        Fail(c, "a mouse button is released, not cancelled");
    } else {
        engine::Input::QueueMouseButton(pointer->code, action == PointerAction::Press, *p, time);
    }
}

void ScriptRunner::PressPointer(const Command& c) {
    PointerEvent(c, PointerAction::Press);
}

void ScriptRunner::ReleasePointer(const Command& c) {
    PointerEvent(c, PointerAction::Release);
}

void ScriptRunner::CancelPointer(const Command& c) {
    PointerEvent(c, PointerAction::Cancel);
}

void ScriptRunner::HoldPointer(const Command& c) {
    PointerEvent(c, PointerAction::Hold);
}

// Queues one side of a key press and takes no frame, so a recording can hold a key down over as
// many frames as the run did.
void ScriptRunner::KeyEvent(const Command& c, bool down) {
    const engine::Key key = engine::KeyFromName(c.args[0]);
    if (key == engine::Key::Unknown) {
        Fail(c, "unknown key \"" + c.args[0] + "\"");
        return;
    }
    engine::Input::QueueKey(key, down);
}

void ScriptRunner::KeyDown(const Command& c) {
    KeyEvent(c, true);
}

void ScriptRunner::KeyUp(const Command& c) {
    KeyEvent(c, false);
}

void ScriptRunner::Resize(const Command& c) {
    char* end = nullptr;
    const long w = std::strtol(c.args[0].c_str(), &end, 10);
    // Kept before the second strtol overwrites end. Overflow needs no errno check, as strtol then
    // returns the largest or smallest long and the range test rejects it.
    const bool wOk = end && *end == '\0';
    const long h = std::strtol(c.args[1].c_str(), &end, 10);
    if (!wOk || !end || *end != '\0' || w < 1 || h < 1 || w > 16384 || h > 16384) {
        Fail(c, "wants a size W H in pixels, 1 to 16384, not " + c.args[0] + " " + c.args[1]);
        return;
    }
    if (!platform_.SetScreenSize({static_cast<int>(w), static_cast<int>(h)})) {
        Fail(c, std::string("the ") + platform_.BackendName() + " backend cannot change its size");
    }
}

// Settles a fetch by hand as arrived or failed. The pack must be loading at this moment, so the
// command fails when the game has not asked for the pack yet or the fetch is already over.
void ScriptRunner::EndPackFetch(const Command& c) {
    const std::string& how = c.args[1];
    if (how != "arrive" && how != "fail") {
        Fail(c, "wants a pack's name and arrive or fail, not " + how);
        return;
    }
    if (engine::Packs::StateOf(c.args[0]) != engine::Packs::State::LOADING) {
        Fail(c, "the content pack " + c.args[0] + " is not on its way (hold it back with --hold-pack)");
        return;
    }
    engine::Packs::Fetched(c.args[0], how == "arrive");
}

// The deadline is on the steady clock and the wait ends when the pack leaves the LOADING state. A
// failed fetch ends it as well, and a pack that is not loading takes no frame at all.
void ScriptRunner::WaitForPack(const Command& c) {
    float seconds = 0;
    if (!ParseFloat(c.args[1], seconds) || seconds < 0 || seconds > 600) {
        Fail(c, "wants a pack's name and seconds (0 to 600), not " + c.args[1]);
        return;
    }
    // A fetch takes the connection's time, not the game's: a scripted run's frames may go
    // faster than the clock.
    packCommand_ = &c;
    packDeadline_ = std::chrono::steady_clock::now() +
                    std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<float>(seconds));
    step_ = Step::WaitPack;
}

// Without a pause handler this does nothing and the script goes on.
void ScriptRunner::Pause(const Command&) {
    if (pauseHandler_) pauseHandler_(true);
}

void ScriptRunner::Resume(const Command&) {
    if (pauseHandler_) pauseHandler_(false);
}

// Runs one frame with the given time step. Event lines before it leave step_ at Idle, so they are
// all queued before this frame, and the lines after it wait for the next one.
void ScriptRunner::StepFrame(const Command& c) {
    char* end = nullptr;
    errno = 0;
    const double seconds = std::strtod(c.args[0].c_str(), &end);
    // Written as a negated comparison so that NaN, which fails every comparison, is rejected;
    // infinity falls to the upper limit.
    if (!end || *end != '\0' || errno != 0 || !(seconds >= 0.0) || seconds > 1.0) {
        Fail(c, "wants the frame's step in seconds, 0 to 1, not " + c.args[0]);
        return;
    }
    stepDelta_ = seconds;
    framesLeft_ = 1;
    step_ = Step::WaitFrames;
}

void ScriptRunner::SaveReport(const Command& c) {
    std::string path, error;
    if (!engine::RunRecording::SaveCrashReport(path, error)) {
        Fail(c, error);
        return;
    }
    std::printf("report %s\n", path.c_str());
    std::fflush(stdout);
}

// The header of a recording is read before the game starts (app/Recording.h); in the run it
// only has to stand before the first frame, where it belongs.
void ScriptRunner::Header(const Command& c) {
    // Header lines take no frame themselves, so a whole header passes before the first one;
    // framesRun_ goes up in AfterFrame.
    if (framesRun_ > 0) Fail(c, "belongs to a recording's header, before the first frame");
}

// In the loop below, return lets the coming frame run, while continue goes on with the next state
// before the same frame. Many quick commands can therefore share a frame. Taps, key presses and
// walks that are under way are not held for content, so a press gets its release on the next
// frame.
void ScriptRunner::BeforeFrame() {
    // Between commands and in a wait the script holds while content is on its way, or while the
    // save window waits for the browser's storage to hold a save, so that a play-through
    // reaches the same screens in the browser as natively.
    // The screen that waited is made in the frame that sees its pack, and shows in the next.
    heldForContent_ = !handlesPacks_ && !finished_ &&
                      (step_ == Step::Idle || step_ == Step::WaitFrames || step_ == Step::WaitTime);
    // Holds for two more frames once nothing is awaited: the counter goes from 2 to 1 and from 1
    // to 0, still holding, and the third call lets the script go on.
    if (heldForContent_ && (engine::Packs::AnyOnItsWay() || engine::PersistentWrites::IsAwaited())) settleFrames_ = 2;
    else if (heldForContent_ && settleFrames_ > 0) --settleFrames_;
    else heldForContent_ = false;
    if (heldForContent_) return;
    while (!finished_) {
        switch (step_) {
            case Step::PressNext:
                Press(tapPoint_);
                // Only the first press of a double tap has two taps left. The frame that will see
                // the press is one step ahead of the clock, hence the added frameTime_.
                if (tapsLeft_ == 2) firstPressTime_ = engine::Time::UnscaledTime() + frameTime_;
                step_ = Step::ReleaseNext;
                return;
            case Step::ReleaseNext:
                Release(tapPoint_);
                --tapsLeft_;
                // WaitTapGap goes by the clock and ignores the frame count set below.
                step_ = tapsLeft_ > 0 ? Step::WaitTapGap : walkAfterTap_ ? Step::WaitWalk : Step::WaitFrames;
                // The release is seen by the coming frame; a walk starts moving in the next.
                framesLeft_ = step_ == Step::WaitWalk ? 3 : 1;
                return;
            case Step::WaitTapGap:
                // Judged by the time the coming frame will have. With frames of 0.02 s a first
                // press queued at 0 counts from 0.02, so the second is due at 0.12 and is queued
                // at 0.10, five frames after the first.
                if (engine::Time::UnscaledTime() + frameTime_ + kTimeEpsilon >= firstPressTime_ + kDoubleTapGap) {
                    step_ = Step::PressNext;
                    continue;
                }
                return;
            case Step::KeyDownNext:
                engine::Input::QueueKey(static_cast<engine::Key>(key_), true);
                step_ = Step::KeyUpNext;
                return;
            case Step::KeyUpNext:
                engine::Input::QueueKey(static_cast<engine::Key>(key_), false);
                step_ = Step::WaitFrames;
                framesLeft_ = 1;
                return;
            case Step::WaitFrames:
                // AfterFrame does the counting: "frames 2" returns here twice, and the third call
                // finds 0 and starts the next command.
                if (framesLeft_ > 0) return;
                step_ = Step::Idle;
                continue;
            case Step::WaitTime:
                if (engine::Time::UnscaledTime() + kTimeEpsilon < waitUntil_) return;
                step_ = Step::Idle;
                continue;
            case Step::WaitWalk: {
                if (framesLeft_ > 0) return;
                // Asked afresh on each frame, because the player may vanish during the walk, for
                // example with a change of scene. Every way out clears walkAfterTap_, or the next
                // plain tap would wait for a walk too.
                const std::optional<bool> walking = services_.playerWalking();
                if (!walking) {
                    walkAfterTap_ = false;
                    Fail(*walkCommand_, "there is no player");
                    return;
                }
                if (*walking) {
                    if (engine::Time::UnscaledTime() < walkDeadline_) return;
                    walkAfterTap_ = false;
                    Fail(*walkCommand_, "the player is still walking after " +
                                            std::to_string(static_cast<int>(kWalkLimit)) + " seconds");
                    return;
                }
                walkAfterTap_ = false;
                step_ = Step::Idle;
                continue;
            }
            case Step::WaitPack:
                // The state is looked at before the clock, so a pack that is no longer loading
                // passes even if the deadline went by during the last frame.
                if (engine::Packs::StateOf(packCommand_->args[0]) == engine::Packs::State::LOADING) {
                    if (std::chrono::steady_clock::now() < packDeadline_) return;
                    Fail(*packCommand_, "the content pack " + packCommand_->args[0] + " is still on its way after " +
                                            packCommand_->args[1] + " seconds");
                    return;
                }
                step_ = Step::Idle;
                continue;
            case Step::Idle:
                if (next_ >= commands_.size()) {
                    Finish();
                    return;
                }
                // next_ moves on before the handler runs. The reference stays good because
                // commands_ does not change during a run, which walkCommand_ and packCommand_ also
                // depend on.
                StartCommand(commands_[next_++]);
                continue;
        }
    }
}

void ScriptRunner::AfterFrame() {
    ++framesRun_;
    // A step given by the script holds for one frame only.
    stepDelta_.reset();
    if (heldForContent_) {
        // A held frame does not count towards a wait: the deadline moves on by one frame's time,
        // and the return below keeps framesLeft_ as it was.
        if (step_ == Step::WaitTime) waitUntil_ += frameTime_;
        return;
    }
    if ((step_ == Step::WaitFrames || step_ == Step::WaitWalk) && framesLeft_ > 0) --framesLeft_;
}

}  // namespace yandrel::app
