// Runs a script of inputs and checks against the live game, one command per line (see
// docs/SCRIPTING.md). The frame loop calls BeforeFrame and AfterFrame around every frame, so
// the same runner works in a native loop and in a browser-driven one. Taps go through the
// same input path as real ones: mouse events on a desktop device, touches on a handheld.
#pragma once

#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/Platform.h"

namespace engine {
class SceneObject;
class World;
}  // namespace engine

namespace yandrel::app {

// What the presentation and player modules contribute to the runner. A missing service makes
// its commands report that they are not available in this build.
struct ScriptServices {
    // Text shown by the text view on this object, if it has one (expect-text, print).
    std::function<std::optional<std::string>(const engine::SceneObject&)> textOf;
    // Screen point at the centre of an active UI element (click).
    std::function<std::optional<glm::vec2>(const engine::SceneObject&)> clickPoint;
    // Screen point whose ray goes through a world position (tapworld).
    std::function<std::optional<glm::vec2>(const glm::vec3&)> worldToTapPoint;
    // Further facts that print appends about an object (its agent, renderer, animator).
    std::function<std::string(const engine::SceneObject&)> detailsOf;
};

class ScriptRunner {
public:
    struct Command {
        int line = 0;
        std::string name;
        std::vector<std::string> args;
        std::string rest;  // everything after the command name, for texts with spaces
    };

    ScriptRunner(engine::World& world, engine::Platform& platform, engine::DeviceKind device, double frameTime);

    // Reads and checks the whole script; false with `error` ("FILE:LINE: ...") on a fault.
    bool Load(const std::string& path, std::string& error);
    bool LoadText(const std::string& name, const std::string& text, std::string& error);

    void SetServices(ScriptServices services) { services_ = std::move(services); }
    void SetKeepRunning(bool keep) { keepRunning_ = keep; }

    // Runs commands that need no frame, and queues the input of the coming frame.
    void BeforeFrame();
    // Notes that a frame has run.
    void AfterFrame();

    bool finished() const { return finished_; }
    // The run should end: the script failed, quit, or ended without --keep-running.
    bool wantsExit() const { return wantsExit_; }
    int exitCode() const { return exitCode_; }
    const std::string& failure() const { return failure_; }

private:
    enum class Step { Idle, PressNext, ReleaseNext, WaitFrames, WaitTime, WaitTapGap, KeyDownNext, KeyUpNext };

    void Fail(const Command& c, const std::string& message);
    // Runs an instant command, or sets up the steps of one that needs frames.
    void StartCommand(const Command& c);
    engine::SceneObject* Resolve(const Command& c, const std::string& path);
    void Press(glm::vec2 p);
    void Release(glm::vec2 p);
    void Finish();

    engine::World& world_;
    engine::Platform& platform_;
    engine::DeviceKind device_;
    double frameTime_;
    std::string file_;
    std::vector<Command> commands_;
    size_t next_ = 0;
    ScriptServices services_;
    bool keepRunning_ = false;

    Step step_ = Step::Idle;
    long long framesLeft_ = 0;
    double waitUntil_ = 0.0;
    glm::vec2 tapPoint_{0.0f};
    int tapsLeft_ = 0;
    double firstPressTime_ = 0.0;
    int key_ = 0;

    bool finished_ = false;
    bool wantsExit_ = false;
    int exitCode_ = 0;
    std::string failure_;
};

}  // namespace yandrel::app
