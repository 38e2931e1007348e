#include "app/ScriptRunner.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "app/ScriptProfile.h"
#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "engine/object/World.h"

namespace yandrel::app {
namespace {

// The double tap's second press comes this long after the first one.
constexpr double kDoubleTapGap = 0.1;
constexpr double kTimeEpsilon = 1e-9;

struct CommandSpec {
    const char* name;
    int minArgs;
};

const CommandSpec kCommands[] = {
    {"frames", 1},        {"wait", 1},           {"tap", 2},          {"doubletap", 2},  {"click", 1},
    {"tapworld", 3},      {"doubletapworld", 3}, {"key", 1},            {"expect-scene", 1}, {"expect-active", 1},
    {"expect-inactive", 1}, {"expect-text", 2},  {"expect-log", 1},   {"print", 1},      {"screenshot", 1},
    {"profile", 2},       {"expect-profile", 2}, {"quit", 0},
};

bool ParseFloat(const std::string& s, float& out) {
    char* end = nullptr;
    out = std::strtof(s.c_str(), &end);
    return !s.empty() && end && *end == '\0' && std::isfinite(out);
}

std::string Trim(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return {};
    const size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

std::string Format3(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", static_cast<double>(v));
    return buf;
}

}  // namespace

ScriptRunner::ScriptRunner(engine::World& world, engine::Platform& platform, engine::DeviceKind device,
                           double frameTime)
    : world_(world), platform_(platform), device_(device), frameTime_(frameTime) {}

bool ScriptRunner::Load(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot open the script";
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return LoadText(path, text.str(), error);
}

bool ScriptRunner::LoadText(const std::string& name, const std::string& text, std::string& error) {
    file_ = name;
    commands_.clear();
    std::istringstream lines(text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(lines, raw)) {
        ++lineNo;
        const size_t hash = raw.find('#');
        const std::string line = Trim(hash == std::string::npos ? raw : raw.substr(0, hash));
        if (line.empty()) continue;
        Command c;
        c.line = lineNo;
        std::istringstream words(line);
        words >> c.name;
        std::string w;
        while (words >> w) c.args.push_back(w);
        const size_t space = line.find_first_of(" \t");
        c.rest = space == std::string::npos ? "" : Trim(line.substr(space));
        const CommandSpec* spec = nullptr;
        for (const auto& s : kCommands) {
            if (c.name == s.name) spec = &s;
        }
        if (!spec) {
            error = file_ + ":" + std::to_string(lineNo) + ": unknown command \"" + c.name + "\"";
            return false;
        }
        if (static_cast<int>(c.args.size()) < spec->minArgs) {
            error = file_ + ":" + std::to_string(lineNo) + ": " + c.name + " needs " +
                    std::to_string(spec->minArgs) + " argument(s)";
            return false;
        }
        commands_.push_back(std::move(c));
    }
    return true;
}

void ScriptRunner::Fail(const Command& c, const std::string& message) {
    failure_ = file_ + ":" + std::to_string(c.line) + ": " + c.name + ": " + message;
    std::fprintf(stderr, "%s\n", failure_.c_str());
    std::fflush(stderr);
    finished_ = true;
    wantsExit_ = true;
    exitCode_ = 1;
}

void ScriptRunner::Finish() {
    finished_ = true;
    if (!keepRunning_) wantsExit_ = true;
}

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

void ScriptRunner::StartCommand(const Command& c) {
    const std::string& n = c.name;
    if (n == "frames") {
        char* end = nullptr;
        const long long count = std::strtoll(c.args[0].c_str(), &end, 10);
        if (!end || *end != '\0' || count < 0) {
            Fail(c, "wants a number of frames, not " + c.args[0]);
            return;
        }
        framesLeft_ = count;
        step_ = Step::WaitFrames;
        return;
    }
    if (n == "wait") {
        float seconds = 0;
        if (!ParseFloat(c.args[0], seconds) || seconds < 0) {
            Fail(c, "wants seconds, not " + c.args[0]);
            return;
        }
        waitUntil_ = engine::Time::UnscaledTime() + seconds;
        step_ = Step::WaitTime;
        return;
    }
    if (n == "tap" || n == "doubletap" || n == "click" || n == "tapworld" || n == "doubletapworld") {
        glm::vec2 p{0.0f};
        if (n == "click") {
            if (!services_.clickPoint) {
                Fail(c, "not available yet: this build has no user interface module");
                return;
            }
            engine::SceneObject* o = Resolve(c, c.args[0]);
            if (!o) return;
            if (!o->activeInHierarchy()) {
                Fail(c, "\"" + o->Path() + "\" is not active");
                return;
            }
            auto point = services_.clickPoint(*o);
            if (!point) {
                Fail(c, "\"" + o->Path() + "\" is not a user interface element");
                return;
            }
            p = *point;
        } else if (n == "tapworld" || n == "doubletapworld") {
            float x, y, z;
            if (!ParseFloat(c.args[0], x) || !ParseFloat(c.args[1], y) || !ParseFloat(c.args[2], z)) {
                Fail(c, "wants a world position X Y Z");
                return;
            }
            if (!services_.worldToTapPoint) {
                Fail(c, "not available yet: this build has no camera module");
                return;
            }
            auto point = services_.worldToTapPoint({x, y, z});
            if (!point) {
                Fail(c, "no main camera shows that point");
                return;
            }
            p = *point;
        } else if (!ParseFloat(c.args[0], p.x) || !ParseFloat(c.args[1], p.y)) {
            Fail(c, "wants a screen point X Y");
            return;
        }
        tapPoint_ = p;
        tapsLeft_ = n == "doubletap" || n == "doubletapworld" ? 2 : 1;
        step_ = Step::PressNext;
        return;
    }
    if (n == "key") {
        const engine::Key key = engine::KeyFromName(c.args[0]);
        if (key == engine::Key::Unknown) {
            Fail(c, "unknown key \"" + c.args[0] + "\"");
            return;
        }
        key_ = static_cast<int>(key);
        step_ = Step::KeyDownNext;
        return;
    }
    if (n == "expect-scene") {
        const engine::Scene* active = world_.activeScene();
        const std::string name = active ? active->name() : "(none)";
        if (name != c.args[0]) Fail(c, "the active scene is " + name + ", not " + c.args[0]);
        return;
    }
    if (n == "expect-active" || n == "expect-inactive") {
        engine::SceneObject* o = Resolve(c, c.args[0]);
        if (!o) return;
        const bool wantActive = n == "expect-active";
        if (o->activeInHierarchy() != wantActive) {
            Fail(c, o->Path() + " is " + (o->activeInHierarchy() ? "active" : "inactive"));
        }
        return;
    }
    if (n == "expect-text") {
        if (!services_.textOf) {
            Fail(c, "not available yet: this build has no user interface module");
            return;
        }
        engine::SceneObject* o = Resolve(c, c.args[0]);
        if (!o) return;
        const size_t at = c.rest.find(c.args[0]);
        const std::string wanted = Trim(c.rest.substr(at + c.args[0].size()));
        auto text = services_.textOf(*o);
        if (!text) {
            Fail(c, o->Path() + " has no text view");
        } else if (text->find(wanted) == std::string::npos) {
            Fail(c, o->Path() + " shows \"" + *text + "\", which does not contain \"" + wanted + "\"");
        }
        return;
    }
    if (n == "expect-log") {
        if (!engine::Log::Contains(c.rest)) Fail(c, "no log line so far contains \"" + c.rest + "\"");
        return;
    }
    if (n == "print") {
        engine::SceneObject* o = Resolve(c, c.args[0]);
        if (!o) return;
        const glm::vec3 p = o->transform().position();
        std::string line = o->Path() + " active=" + (o->activeInHierarchy() ? "true" : "false") + " position=(" +
                           Format3(p.x) + ", " + Format3(p.y) + ", " + Format3(p.z) + ")";
        if (services_.textOf) {
            if (auto text = services_.textOf(*o)) line += " text=\"" + *text + "\"";
        }
        if (services_.detailsOf) line += services_.detailsOf(*o);
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
        return;
    }
    if (n == "screenshot") {
        std::string error;
        if (!platform_.Screenshot(c.rest, error)) Fail(c, error);
        return;
    }
    if (n == "profile" || n == "expect-profile") {
        const std::string& field = c.args[0];
        const size_t at = c.rest.find(field);
        const std::string value = Trim(c.rest.substr(at + field.size()));
        std::string error;
        if (n == "profile") {
            if (!WriteProfileField(world_, field, value, error)) Fail(c, error);
            return;
        }
        const std::optional<std::string> actual = ReadProfileField(world_, field, error);
        if (!actual) {
            Fail(c, error);
        } else if (*actual != value) {
            Fail(c, field + " is " + *actual + ", not " + value);
        }
        return;
    }
    if (n == "quit") {
        finished_ = true;
        wantsExit_ = true;
        return;
    }
    Fail(c, "unknown command");
    return;
}

void ScriptRunner::BeforeFrame() {
    while (!finished_) {
        switch (step_) {
            case Step::PressNext:
                Press(tapPoint_);
                if (tapsLeft_ == 2) firstPressTime_ = engine::Time::UnscaledTime() + frameTime_;
                step_ = Step::ReleaseNext;
                return;
            case Step::ReleaseNext:
                Release(tapPoint_);
                --tapsLeft_;
                step_ = tapsLeft_ > 0 ? Step::WaitTapGap : Step::WaitFrames;
                framesLeft_ = 1;  // the release is seen by the coming frame
                return;
            case Step::WaitTapGap:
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
                if (framesLeft_ > 0) return;
                step_ = Step::Idle;
                continue;
            case Step::WaitTime:
                if (engine::Time::UnscaledTime() + kTimeEpsilon < waitUntil_) return;
                step_ = Step::Idle;
                continue;
            case Step::Idle:
                if (next_ >= commands_.size()) {
                    Finish();
                    return;
                }
                StartCommand(commands_[next_++]);
                continue;
        }
    }
}

void ScriptRunner::AfterFrame() {
    if (step_ == Step::WaitFrames && framesLeft_ > 0) --framesLeft_;
}

}  // namespace yandrel::app
