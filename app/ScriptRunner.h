// Runs a script of inputs and checks against the live game, one command per line (see
// docs/SCRIPTING.md). The frame loop calls BeforeFrame and AfterFrame around every frame, so
// the same runner works in a native loop and in a browser-driven one. Taps go through the
// same input path as real ones: mouse events on a desktop device, touches on a handheld.
#pragma once

#include <chrono>
#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/platform/InputRecorder.h"
#include "engine/platform/Platform.h"
#include "engine/ui/LayoutReport.h"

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
    // Every problem of the laid-out interface, as "PATH: what is wrong" (check-layout).
    // `scene`: the frame's 3D scene rendered without its interface, in a window; else null.
    std::function<std::vector<std::string>(const engine::FramePixels* scene)> layoutProblems;
    // A walkable point from which the player can reach the interactable at this object, and
    // whose tap lands on the ground (walkto); empty, with `why`, when there is none.
    std::function<std::optional<glm::vec3>(const engine::SceneObject&, std::string& why)> reachPointOf;
    // Screen point whose tap ray meets a collider of this object first (tapobject).
    std::function<std::optional<glm::vec2>(const engine::SceneObject&, std::string& why)> objectTapPoint;
    // Whether the player is still on its way (walkto); empty when there is no player.
    std::function<std::optional<bool>()> playerWalking;
};

class ScriptRunner {
public:
    struct CommandSpec;
    struct Command {
        int line = 0;
        std::string name;
        // The words after the name; a command whose last argument is a text gets the rest of
        // the line (spaces and all) as that argument.
        std::vector<std::string> args;
        const CommandSpec* spec = nullptr;
    };

    // One command of the script language. The loader checks the argument count against it, so
    // a handler can read its arguments without checking how many there are.
    struct CommandSpec {
        const char* name;
        int args;       // words after the name, exactly
        bool textLast;  // the last argument is the rest of the line, spaces and all
        void (ScriptRunner::*start)(const Command&);
    };
    // Every command the runner knows, in the order docs/SCRIPTING.md lists them.
    static std::span<const CommandSpec> Commands();

    ScriptRunner(engine::World& world, engine::Platform& platform, engine::DeviceKind device, double frameTime);

    // Reads and checks the whole script; false with `error` ("FILE:LINE: ...") on a fault.
    bool Load(const std::string& path, std::string& error);
    bool LoadText(const std::string& name, const std::string& text, std::string& error);

    void SetServices(ScriptServices services) { services_ = std::move(services); }
    void SetKeepRunning(bool keep) { keepRunning_ = keep; }
    // Where `pause` and `resume` report the app's pause (as the backend does); unset drops them.
    void SetPauseHandler(std::function<void(bool paused)> handler) { pauseHandler_ = std::move(handler); }
    // The step of the coming frame that a `step` command gives; empty to use the backend's.
    std::optional<double> StepDelta() const { return stepDelta_; }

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
    enum class Step { Idle, PressNext, ReleaseNext, WaitFrames, WaitTime, WaitTapGap, KeyDownNext, KeyUpNext, WaitWalk, WaitPack };

    void Fail(const Command& c, const std::string& message);
    // Runs an instant command, or sets up the steps of one that needs frames.
    void StartCommand(const Command& c);

    // The handlers of the command table: each checks its arguments' values, then runs the
    // check or sets up the input steps that BeforeFrame plays.
    void Frames(const Command& c);
    void Wait(const Command& c);
    void Tap(const Command& c);
    void DoubleTap(const Command& c);
    void Click(const Command& c);
    void TapWorld(const Command& c);
    void DoubleTapWorld(const Command& c);
    void WalkTo(const Command& c);
    void TapObject(const Command& c);
    void PressKey(const Command& c);
    void ExpectScene(const Command& c);
    void ExpectActive(const Command& c);
    void ExpectInactive(const Command& c);
    void ExpectText(const Command& c);
    void ExpectLog(const Command& c);
    void Print(const Command& c);
    void Hide(const Command& c);
    void Screenshot(const Command& c);
    void CheckLayout(const Command& c);
    void SetProfile(const Command& c);
    void ExpectProfile(const Command& c);
    void Quit(const Command& c);
    void PressPointer(const Command& c);
    void ReleasePointer(const Command& c);
    void CancelPointer(const Command& c);
    void HoldPointer(const Command& c);
    void KeyDown(const Command& c);
    void KeyUp(const Command& c);
    void Resize(const Command& c);
    void EndPackFetch(const Command& c);
    void WaitForPack(const Command& c);
    void Pause(const Command& c);
    void Resume(const Command& c);
    void StepFrame(const Command& c);
    void Header(const Command& c);
    void SaveReport(const Command& c);

    enum class PointerAction { Press, Release, Cancel, Hold };
    void PointerEvent(const Command& c, PointerAction action);
    void KeyEvent(const Command& c, bool down);
    std::optional<engine::InputRecorder::Pointer> PointerOf(const Command& c);
    std::optional<glm::vec2> PointerPointOf(const Command& c, int at);
    bool EventTimeOf(const Command& c, std::optional<double>& time);

    // Shared by the handlers above: the point a tap command aims at (nothing after a failure).
    std::optional<glm::vec2> ScreenPointOf(const Command& c);
    std::optional<glm::vec2> WorldTapPointOf(const Command& c);
    void StartTaps(glm::vec2 p, int taps);
    void ExpectActiveIs(const Command& c, bool wantActive);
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
    std::function<void(bool)> pauseHandler_;
    std::optional<double> stepDelta_;
    long long framesRun_ = 0;

    Step step_ = Step::Idle;
    long long framesLeft_ = 0;
    double waitUntil_ = 0.0;
    glm::vec2 tapPoint_{0.0f};
    int tapsLeft_ = 0;
    double firstPressTime_ = 0.0;
    int key_ = 0;
    // walkto: after its tap, frames run until the player stands still or this time has come.
    bool walkAfterTap_ = false;
    double walkDeadline_ = 0.0;
    const Command* walkCommand_ = nullptr;
    // wait-pack: the pack, its command, and the wall-clock time it may take.
    // A script that names no pack command waits while a content pack is fetched (on the web):
    // its frames and waits count the game's frames, and a fetch takes the connection's time.
    bool handlesPacks_ = false;
    bool heldForContent_ = false;
    int settleFrames_ = 0;  // held on after the packs came, while their screen is made
    const Command* packCommand_ = nullptr;
    std::chrono::steady_clock::time_point packDeadline_;

    bool finished_ = false;
    bool wantsExit_ = false;
    int exitCode_ = 0;
    std::string failure_;
};

// How print writes numbers and positions: three decimals, and a value that rounds to zero
// as "0.000" whichever side of zero it came from, so that one line never mixes "-0.000" and
// "0.000" for the same place.
std::string FormatPrintNumber(float v);
// "(x, y, z)" with FormatPrintNumber.
std::string FormatPrintPosition(const glm::vec3& v);

}  // namespace yandrel::app
