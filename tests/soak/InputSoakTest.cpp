// A random-input soak of the real game, headless, on the test level: a seeded stream of taps,
// double taps, presses held over frames, drags, stray releases, several fingers, Escape (the
// back key), taps on whatever buttons the screen shows, app pauses and window resizes, fed
// through the queued raw events that the backends fill, with frames stepped between them. The
// in-game scene is also left and entered again now and then, as starting a new game does.
//
// It fails on any error line in the game's log, an exception that escapes a frame, a run that
// ends by itself, or a player the game left where it cannot be (a position that is not a
// number, off the walkable area or off the ground, a speed no state gives, the clock stopped
// with no window open).
//
// The suite runs a short, fixed soak; YANDREL_SOAK_INPUTS and YANDREL_SOAK_SEED make it longer
// or repeat a run (`make soak`). The seed is printed before the first input, so that even a
// crash leaves it behind, and each session ends with one line of figures: inputs, frames,
// scene entries and the process memory (VmRSS, VmHWM) at its start and its end.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "app/GameApp.h"
#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/object/World.h"
#include "engine/physics/Collider.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderers.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiQueries.h"
#include "game/core/Definitions.h"
#include "game/core/Main.h"
#include "game/core/SceneBuildIndex.h"
#include "game/player/GameplayControlsTriggerBehaviour.h"
#include "game/player/PlayerBehaviour.h"
#include "game/player/TapBehaviour.h"

using namespace yandrel;

namespace {

constexpr long long kDefaultInputs = 3000;
constexpr unsigned long long kDefaultSeed = 20240601;
// How often the in-game scene is left and entered again, in inputs.
constexpr long long kInputsPerSceneEntry = 700;
// The fastest any movement state makes the character go (running).
constexpr float kFastestSpeed = 6.0f;
// How far the character may stand off the walkable area. The area accepts a straight line that
// grazes an obstacle's margin within NavMesh::TOLERANCE, and the float steps of an agent along
// such a line land a hair further in (about a millionth of a unit seen); a real fault, a walk
// through a wall or past the floor's edge, is far larger than this.
constexpr float kWalkableSlack = 1e-3f;
// How far the character may stand above or below the ground it walks on.
constexpr float kHeightSlack = 1e-3f;

// A number from the environment, or `fallback` when the variable is not set; a value that is
// not a whole number is a mistake of whoever ran the soak, not something to guess around.
std::optional<unsigned long long> FromEnvironment(const char* name, unsigned long long fallback) {
    const char* text = std::getenv(name);
    if (!text || !*text) return fallback;
    char* end = nullptr;
    const unsigned long long value = std::strtoull(text, &end, 10);
    if (*end != '\0' || text[0] == '-') return std::nullopt;
    return value;
}

struct Memory {
    long residentKb = -1;  // VmRSS
    long peakKb = -1;      // VmHWM, the highest VmRSS so far
};

Memory ReadMemory() {
    Memory memory;
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) memory.residentKb = std::atol(line.c_str() + 6);
        if (line.rfind("VmHWM:", 0) == 0) memory.peakKb = std::atol(line.c_str() + 6);
    }
    return memory;
}

bool Finite(glm::vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

std::string Show(glm::vec2 p) {
    char text[64];
    std::snprintf(text, sizeof text, "(%.1f, %.1f)", static_cast<double>(p.x), static_cast<double>(p.y));
    return text;
}

std::string Show(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3g", static_cast<double>(v));
    return text;
}

std::string Show(glm::vec3 p) {
    char text[96];
    std::snprintf(text, sizeof text, "(%.7g, %.7g, %.7g)", static_cast<double>(p.x), static_cast<double>(p.y),
                  static_cast<double>(p.z));
    return text;
}

// The outside world: a backend whose window the soak resizes, minimises and focuses, and whose
// frames it makes longer or shorter, as a busy or a fast machine would.
class SoakPlatform : public engine::HeadlessPlatform {
public:
    SoakPlatform(glm::ivec2 size, double frameTime, engine::DeviceKind device)
        : HeadlessPlatform(size, frameTime, device), size_(size) {}
    glm::ivec2 ScreenSize() const override { return size_; }
    double FrameDelta() override {
        if (pacedFrames_ <= 0) return HeadlessPlatform::FrameDelta();
        --pacedFrames_;
        return pacedDelta_;
    }
    void Resize(glm::ivec2 size) { size_ = size; }
    void Minimise(bool minimised) { ReportPause(minimised); }
    void Focus(bool focused) { ReportFocus(focused); }
    // The next `frames` frames last `delta` seconds each.
    void Pace(int frames, double delta) {
        pacedFrames_ = frames;
        pacedDelta_ = delta;
    }

private:
    glm::ivec2 size_;
    int pacedFrames_ = 0;
    double pacedDelta_ = 0.0;
};

// One session: the game booted on one device, fed `inputs` random inputs.
class Soak {
public:
    Soak(engine::DeviceKind device, unsigned long long seed, std::mt19937_64& random)
        : device_(device), seed_(seed), random_(random) {
        dataDir_ = std::filesystem::temp_directory_path() /
                   ("yandrel-soak-" + std::to_string(::getpid()) + "-" + DeviceName());
        std::filesystem::remove_all(dataDir_);
        errorSink_ = engine::Log::AddSink([this](const engine::LogLine& line) {
            if (line.level == engine::LogLevel::Error && firstError_.empty()) firstError_ = line.text;
        });
    }
    ~Soak() {
        app_.reset();
        engine::Log::RemoveSink(errorSink_);
        std::filesystem::remove_all(dataDir_);
    }

    // Boots the game on the test level and feeds it the inputs; the failure, if any, says
    // what went wrong, after which inputs, and how to repeat the run.
    void Run(long long inputs) {
        Boot();
        start_ = ReadMemory();
        for (long long i = 0; i < inputs && failure_.empty(); ++i) {
            index_ = i;
            if (i > 0 && i % kInputsPerSceneEntry == 0) EnterTheLevelAgain();
            FeedOneInput();
            Frames(FramesBetweenInputs());
            // A tap may have left the level through the pause menu's main-menu button; the
            // soak goes back in, as a player would from the main menu.
            if (failure_.empty() && app_->world().activeScene()->name() != "Ingame") {
                Note("back into the in-game scene from " + app_->world().activeScene()->name());
                EnterTheLevel();
            }
            Check();
            ++inputs_;
        }
        end_ = ReadMemory();
    }

    std::string DeviceName() const { return device_ == engine::DeviceKind::Handheld ? "touch" : "mouse"; }
    const std::string& failure() const { return failure_; }
    long long destinationChanges() const { return destinationChanges_; }
    long long runs() const { return runs_; }
    std::string Figures() const {
        std::ostringstream line;
        line << "InputSoak " << DeviceName() << ": seed " << seed_ << ", " << inputs_ << " inputs, "
             << frames_ << " frames, " << sceneEntries_ << " scene entries, " << buttonTaps_
             << " button taps, " << destinationChanges_ << " walks, " << runs_ << " runs; VmRSS start "
             << start_.residentKb << " kB, end " << end_.residentKb << " kB; VmHWM start " << start_.peakKb
             << " kB, end " << end_.peakKb << " kB";
        return line.str();
    }

private:
    // ---- the run

    void Boot() {
        app::CommandLine options;
        options.headless = true;
        options.seed = seed_;
        options.level = "Lvl_999A";
        options.device = device_;
        options.dataDir = dataDir_.string();
        options.contentDir = YANDREL_STORY_FIXTURE_DIR;  // whatever an earlier test pointed the content at
        options.logLevel = engine::LogLevel::Error;
        app_ = std::make_unique<app::GameApp>(options);
        auto platform = std::make_unique<SoakPlatform>(glm::ivec2(options.width, options.height),
                                                       options.frameTime, device_);
        platform_ = platform.get();
        if (!app_->Boot(std::move(platform))) return Fail("the game did not boot");
        WaitForThePlayer();
    }

    void WaitForThePlayer() {
        for (int i = 0; i < 30 && failure_.empty(); ++i) {
            if (app_->world().FindFirst<PlayerBehaviour>()) return;
            Frames(1);
        }
        if (failure_.empty()) Fail("no player appeared on the test level");
    }

    // Leaves the in-game scene, sometimes through the main menu's scene with a few inputs
    // there, and starts it again; the same level is the one queued.
    void EnterTheLevelAgain() {
        if (Chance(0.5)) {
            Note("leave for the main menu");
            app_->world().LoadScene(ToInt(SceneBuildIndex::MainMenu));
            Frames(2);
            for (int i = 0; i < 3 && failure_.empty(); ++i) {
                CloseTheQuitWindow();
                FeedOneInput();
                Frames(Between(0, 5));
            }
        }
        Note("enter the in-game scene");
        EnterTheLevel();
    }

    // The back key opens the main menu's quit window, whose quit button ends the run on
    // purpose; a random tap must not land on it, so the soak closes the window (with the back
    // key, as a player would) before the next input.
    void CloseTheQuitWindow() {
        std::vector<engine::Button*> buttons;
        app_->world().FindAll(buttons);
        for (const engine::Button* button : buttons) {
            if (button->IsActiveAndEnabled() && button->object().name() == "QuitButton") {
                Note("close the quit window");
                engine::Input::QueueKey(engine::Key::Escape, true);
                engine::Input::QueueKey(engine::Key::Escape, false);
                Frames(1);
                return;
            }
        }
    }

    // Asks for the in-game scene and waits for its player. A release still queued, or a
    // screen's own later step, may click a button of the screen shown and ask for its scene in
    // the same frame as the soak: the soak first lets two frames take its queued inputs and
    // their loads, then asks, and asks again if the screen's load still came first.
    void EnterTheLevel() {
        constexpr int kAttempts = 5;
        for (int attempt = 0; attempt < kAttempts && failure_.empty(); ++attempt) {
            Frames(2);
            app_->world().LoadScene(ToInt(SceneBuildIndex::Ingame));
            Frames(1);
            if (failure_.empty() && app_->world().activeScene()->name() == "Ingame") {
                WaitForThePlayer();
                ++sceneEntries_;
                return;
            }
            Note("the in-game scene asked for gave way to " + app_->world().activeScene()->name());
        }
        Fail("the in-game scene asked for " + std::to_string(kAttempts) + " times did not load");
    }

    // One frame of the game, as the backend's loop runs it.
    void Frames(int n) {
        for (int i = 0; i < n && failure_.empty(); ++i) {
            try {
                if (!app_->Frame()) Fail("the game ended the run by itself");
            } catch (const std::exception& e) {
                Fail(std::string("an exception escaped a frame: ") + e.what());
            } catch (...) {
                Fail("something that is not an exception escaped a frame");
            }
            ++frames_;
        }
    }

    int FramesBetweenInputs() {
        const double roll = Uniform(0, 1);
        if (roll < 0.35) return 0;  // the next input arrives within the same frame
        if (roll < 0.80) return Between(1, 3);
        if (roll < 0.97) return Between(4, 30);
        return Between(31, 150);  // long enough to walk somewhere and stand still
    }

    // ---- inputs

    void FeedOneInput() {
        const double roll = Uniform(0, 1);
        if (roll < 0.30) return Tap(PointerTarget(), UseTouch(), AnyFinger());
        if (roll < 0.45) return DoubleTap();
        if (roll < 0.55) return Hold(false);
        if (roll < 0.65) return Hold(true);
        if (roll < 0.75) return TapAButton();
        if (roll < 0.80) return Key(engine::Key::Escape);
        if (roll < 0.83) return Key(RandomKey());
        if (roll < 0.87) return Burst();
        if (roll < 0.91) return SecondFinger();
        if (roll < 0.95) return Stray();
        if (roll < 0.97) return OtherMouseButton();
        if (roll < 0.98) return PauseOrFocus();
        if (roll < 0.99) return Pace();
        return Resize();
    }

    // A press in one frame and its release in the next (or later).
    void Tap(glm::vec2 at, bool touch, int finger) {
        Note(std::string("tap ") + (touch ? "finger " + std::to_string(finger) : "mouse") + " at " +
             Show(at));
        Press(at, touch, finger);
        Frames(1);
        Release(at, touch, finger);
    }

    // Two taps on about the same point whose presses are about the double-tap interval apart,
    // on either side of it and of the tap slop.
    void DoubleTap() {
        const bool touch = UseTouch();
        const glm::vec2 at = PointerTarget();
        const glm::vec2 second =
            at + glm::vec2(Uniform(-40, 40), Uniform(-40, 40)) * (Chance(0.5) ? 0.0f : 1.0f);
        const int gap = Between(1, 24);  // frames between the presses, 0.3 s is 18
        Note(std::string("double tap ") + (touch ? "finger 0" : "mouse") + " at " + Show(at) + " and " +
             Show(second) + ", " + std::to_string(gap) + " frames apart");
        Press(at, touch, 0);
        Frames(1);
        Release(at, touch, 0);
        Frames(gap - 1);
        Press(second, touch, 0);
        Frames(1);
        Release(second, touch, 0);
    }

    // A press held over frames, standing still or dragged to another point.
    void Hold(bool drag) {
        const bool touch = UseTouch();
        const glm::vec2 from = PointerTarget();
        const glm::vec2 to = drag ? PointerTarget() : from;
        const int frames = Between(2, 90);
        Note(std::string(drag ? "drag " : "hold ") + (touch ? "finger 0" : "mouse") + " from " + Show(from) +
             " to " + Show(to) + " over " + std::to_string(frames) + " frames");
        Press(from, touch, 0);
        for (int i = 1; i <= frames && failure_.empty(); ++i) {
            if (drag) {
                Move(from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames)), touch, 0);
            }
            Frames(1);
        }
        Release(to, touch, 0);
    }

    // The centre (or near it) of a button that the screen shows now: the level's own, the
    // in-game menu's, a window's.
    void TapAButton() {
        std::vector<engine::Button*> buttons;
        app_->world().FindAll(buttons);
        std::vector<glm::vec2> points;
        for (engine::Button* button : buttons) {
            if (!button->IsActiveAndEnabled()) continue;
            // The quit window's quit button ends the run on purpose.
            if (button->object().name() == "QuitButton") continue;
            if (auto point = engine::UiClickPoint(button->object())) points.push_back(*point);
        }
        if (points.empty()) return Tap(PointerTarget(), UseTouch(), 0);
        ++buttonTaps_;
        glm::vec2 at = points[static_cast<size_t>(Between(0, static_cast<int>(points.size()) - 1))];
        if (Chance(0.3)) at += glm::vec2(Uniform(-6, 6), Uniform(-6, 6));
        if (Chance(0.2)) return DoubleTapAt(at);
        Tap(at, UseTouch(), 0);
    }

    void DoubleTapAt(glm::vec2 at) {
        const bool touch = UseTouch();
        Note(std::string("double tap on a button ") + (touch ? "finger 0" : "mouse") + " at " + Show(at));
        for (int i = 0; i < 2 && failure_.empty(); ++i) {
            Press(at, touch, 0);
            Frames(1);
            Release(at, touch, 0);
            Frames(Between(1, 8));
        }
    }

    void Key(engine::Key key) {
        Note(std::string("key ") + engine::KeyName(key));
        engine::Input::QueueKey(key, true);
        if (Chance(0.7)) Frames(Between(0, 3));
        engine::Input::QueueKey(key, false);
    }

    engine::Key RandomKey() {
        return static_cast<engine::Key>(Between(1, static_cast<int>(engine::Key::Count) - 1));
    }

    // Several presses and releases that reach the game within one frame.
    void Burst() {
        const bool touch = UseTouch();
        const int presses = Between(2, 5);
        Note(std::string("burst of ") + std::to_string(presses) + (touch ? " touches" : " clicks") +
             " in one frame");
        for (int i = 0; i < presses; ++i) {
            const glm::vec2 at = PointerTarget();
            Press(at, touch, 0);
            Release(at, touch, 0);
        }
    }

    // Another finger touches down while the first may be held, and both go up in either order.
    void SecondFinger() {
        const glm::vec2 first = PointerTarget();
        const glm::vec2 second = PointerTarget();
        const int finger = Chance(0.5) ? 1 : Between(2, 100000);
        const bool firstHeld = Chance(0.6);
        Note("second finger " + std::to_string(finger) + " at " + Show(second) +
             (firstHeld ? " while finger 0 is held at " + Show(first) : ""));
        if (firstHeld) {
            Press(first, true, 0);
            Frames(Between(0, 3));
        }
        Press(second, true, finger);
        Frames(Between(0, 4));
        if (Chance(0.5)) {
            Release(second, true, finger);
            if (firstHeld) Release(first, true, 0);
        } else {
            if (firstHeld) Release(first, true, 0);
            Frames(Between(0, 2));
            Release(second, true, finger);
        }
    }

    // What a backend may report when a press began outside the window or was taken away:
    // releases without presses, a finger that never touched down, a finger that touches down
    // twice, a canceled touch, a pointer moved far away.
    void Stray() {
        const glm::vec2 at = PointerTarget();
        switch (Between(0, 4)) {
            case 0:
                Note("mouse release without a press at " + Show(at));
                engine::Input::QueueMouseButton(0, false, at, Stamp());
                break;
            case 1:
                Note("end of a finger that never touched down at " + Show(at));
                engine::Input::QueueTouchEnd(Between(0, 9), at, Chance(0.5), Stamp());
                break;
            case 2:
                Note("finger 0 touches down twice at " + Show(at));
                engine::Input::QueueTouchBegin(0, at, Stamp());
                Frames(Between(0, 2));
                engine::Input::QueueTouchBegin(0, at, Stamp());
                Frames(1);
                engine::Input::QueueTouchEnd(0, at, false, Stamp());
                break;
            case 3:
                Note("canceled touch at " + Show(at));
                engine::Input::QueueTouchBegin(0, at, Stamp());
                Frames(Between(0, 3));
                engine::Input::QueueTouchEnd(0, at, true, Stamp());
                break;
            default: {
                const glm::vec2 far(Uniform(-1e6, 1e6), Uniform(-1e6, 1e6));
                Note("pointer moved far out to " + Show(far));
                engine::Input::QueueMouseMove(far);
                engine::Input::QueueTouchMove(0, far);
                break;
            }
        }
    }

    void OtherMouseButton() {
        const glm::vec2 at = PointerTarget();
        const int button = Between(1, 2);
        Note("mouse button " + std::to_string(button) + " at " + Show(at));
        engine::Input::QueueMouseButton(button, true, at, Stamp());
        Frames(Between(0, 3));
        engine::Input::QueueMouseButton(button, false, at, Stamp());
    }

    void PauseOrFocus() {
        const bool pause = Chance(0.5);
        Note(pause ? "app paused and resumed" : "focus lost and gained");
        const auto report = [&](bool away) {
            if (pause) {
                platform_->Minimise(away);
            } else {
                platform_->Focus(!away);
            }
        };
        report(true);
        Frames(Between(0, 5));
        report(false);
    }

    // Frames as long as the desktop backend lets one be (a hitch), or much shorter than usual.
    void Pace() {
        const bool slow = Chance(0.5);
        const int frames = Between(1, slow ? 10 : 60);
        const double delta = slow ? Uniform(0.05, 0.1) : Uniform(0.001, 0.008);
        Note(std::to_string(frames) + " frames of " + std::to_string(delta) + " s");
        platform_->Pace(frames, delta);
    }

    // A window dragged to another size or a phone turned on its side.
    void Resize() {
        // A minimised window can report no size at all.
        static const glm::ivec2 kSizes[] = {{1280, 720}, {720, 1280}, {390, 844}, {844, 390}, {1920, 1080},
                                            {320, 240},  {1, 1},      {0, 0},     {2560, 400}};
        const glm::ivec2 size = kSizes[Between(0, static_cast<int>(std::size(kSizes)) - 1)];
        Note("window resized to " + std::to_string(size.x) + "x" + std::to_string(size.y));
        platform_->Resize(size);
    }

    // ---- where a tap goes: the level's floor, walls, trees and hidden areas, the window at
    // large, and outside it

    glm::vec2 PointerTarget() {
        const glm::vec2 screen = platform_->ScreenSize();
        const double roll = Uniform(0, 1);
        if (roll < 0.45) {
            if (auto at = OnALevelCollider()) return *at;
        }
        if (roll < 0.85) return {Uniform(0, screen.x), Uniform(0, screen.y)};
        // Outside the window, by a little or a lot.
        glm::vec2 at(Uniform(-0.5 * screen.x, 1.5 * screen.x), Uniform(-0.5 * screen.y, 1.5 * screen.y));
        if (at.x >= 0 && at.x <= screen.x && at.y >= 0 && at.y <= screen.y) {
            at.x = Chance(0.5) ? -at.x - 1 : screen.x + at.x + 1;
        }
        return at;
    }

    // A window pixel whose tap ray passes near a collider of the level (the floor, a wall, a
    // tree, the hidden area), found the way the player control casts its rays.
    std::optional<glm::vec2> OnALevelCollider() {
        std::vector<engine::Collider*> colliders;
        app_->world().FindAll(colliders);
        const engine::Camera* camera = engine::Camera::main();
        if (colliders.empty() || !camera) return std::nullopt;
        const engine::Collider* collider =
            colliders[static_cast<size_t>(Between(0, static_cast<int>(colliders.size()) - 1))];
        const glm::vec3 world = collider->object().transform().position() +
                                glm::vec3(Uniform(-2, 2), Uniform(-0.5, 1.5), Uniform(-2, 2));
        const glm::vec3 target = camera->WorldToScreenPoint(world);
        if (target.z < 0.0f || !Finite(target))
            return std::nullopt;  // behind the camera, or no screen at all
        const Definitions* definitions = Main::Definitions();
        const float scale = definitions && definitions->CameraProjectionScaleDefinition > 0.0f
                                ? definitions->CameraProjectionScaleDefinition
                                : 1.0f;
        return glm::vec2(target) / scale;
    }

    // ---- raw events, as a backend queues them: with its own clock's time stamps

    void Press(glm::vec2 at, bool touch, int finger) {
        if (touch) {
            engine::Input::QueueTouchBegin(finger, at, Stamp());
        } else {
            engine::Input::QueueMouseMove(at);
            engine::Input::QueueMouseButton(0, true, at, Stamp());
        }
    }
    void Move(glm::vec2 at, bool touch, int finger) {
        if (touch) {
            engine::Input::QueueTouchMove(finger, at);
        } else {
            engine::Input::QueueMouseMove(at);
        }
    }
    void Release(glm::vec2 at, bool touch, int finger) {
        if (touch) {
            engine::Input::QueueTouchEnd(finger, at, false, Stamp());
        } else {
            engine::Input::QueueMouseButton(0, false, at, Stamp());
        }
    }

    // The backend's clock runs from its own start, not the game's; events between two frames
    // come after the last frame's time and in order.
    double Stamp() {
        stamp_ = std::max(stamp_ + 1e-4, kBackendClockStart + engine::Time::UnscaledTime());
        return stamp_;
    }

    // Mostly the first finger's id; some backends number every new touch anew (the page's
    // touch identifiers can be large).
    int AnyFinger() { return Chance(0.8) ? 0 : Between(1, 100000); }

    bool UseTouch() { return Chance(device_ == engine::DeviceKind::Handheld ? 0.8 : 0.2); }

    // ---- what must hold after every input

    void Check() {
        if (!failure_.empty()) return;
        if (!firstError_.empty()) return Fail("error line in the log: " + firstError_);
        bool windowOpen = false;
        std::vector<GameplayControlsTriggerBehaviour*> triggers;
        app_->world().FindAll(triggers);
        for (const auto* trigger : triggers) windowOpen = windowOpen || trigger->IsActiveAndEnabled();
        const float expectedScale = windowOpen ? 0.0f : 1.0f;
        if (engine::Time::TimeScale() != expectedScale) {
            return Fail("time scale " + std::to_string(engine::Time::TimeScale()) +
                        (windowOpen ? " while a window is open" : " with no window open"));
        }
        std::vector<PlayerBehaviour*> players;
        app_->world().FindAll(players, true);
        if (players.size() > 1) return Fail(std::to_string(players.size()) + " players in the loaded scenes");
        for (const PlayerBehaviour* player : players) CheckPlayer(*player, windowOpen);
    }

    void CheckPlayer(const PlayerBehaviour& player, bool windowOpen) {
        if (player.enabled() == windowOpen) {
            return Fail(std::string("the player's controls are ") +
                        (windowOpen ? "on while a window is open" : "off with no window open"));
        }
        const engine::NavMeshAgent* agent = player.object().GetComponent<engine::NavMeshAgent>();
        if (!agent) return Fail("the player has no navigation agent");
        const glm::vec3 position = player.object().transform().position();
        const glm::vec3 destination = agent->destination();
        if (!Finite(position)) return Fail("the player's position is not finite: " + Show(position));
        if (!Finite(destination)) return Fail("the player's destination is not finite: " + Show(destination));
        if (!std::isfinite(agent->speed) || agent->speed < 0.0f || agent->speed > kFastestSpeed + 1e-4f) {
            return Fail("the player's speed is " + std::to_string(agent->speed));
        }
        // An agent looks its area up when it first moves or is sent somewhere; before the
        // player's first frame it has not yet, so ask the way it will.
        const engine::NavMeshSurface* surface = agent->surface();
        if (!surface) {
            const engine::NavigationWorld* navigation = engine::NavigationWorld::For(app_->world());
            surface = navigation ? navigation->SurfaceFor(player.object(), position) : nullptr;
        }
        if (!surface || !surface->mesh().built()) return Fail("the player has no walkable area");
        const engine::NavMesh& area = surface->mesh();
        if (const float off = DistanceOffTheArea(area, position); off > kWalkableSlack) {
            std::string way;
            for (const glm::vec3& corner : agent->corners()) way += " " + Show(corner);
            return Fail("the player stands " + Show(off) + " off the walkable area at " + Show(position) +
                        " on the way to " + Show(destination) + " (path" + way + ")");
        }
        if (const float off = DistanceOffTheArea(area, destination); off > kWalkableSlack) {
            return Fail("the player's destination is " + Show(off) +
                        " off the walkable area: " + Show(destination));
        }
        const float ground = area.GroundHeight({position.x, position.z}) + agent->baseOffset;
        if (std::abs(position.y - ground) > kHeightSlack) {
            return Fail("the player is off the ground at " + Show(position) + ", ground at " +
                        std::to_string(ground));
        }
        // The marker shows where the character is going, or nothing.
        if (const TapBehaviour* marker = app_->world().FindFirst<TapBehaviour>()) {
            const auto* renderer = marker->object().GetComponent<engine::MeshRenderer>();
            const glm::vec3 shown = marker->object().transform().position();
            if (renderer && renderer->enabled() && glm::length(shown - destination) > kWalkableSlack) {
                return Fail("the tap marker shows " + Show(shown) + " while the player goes to " +
                            Show(destination));
            }
        }
        if (destination != lastDestination_) ++destinationChanges_;
        lastDestination_ = destination;
        if (agent->speed == kFastestSpeed && lastSpeed_ != kFastestSpeed) ++runs_;
        lastSpeed_ = agent->speed;
    }

    // How far a point lies from the nearest walkable point of the area (0 on it).
    static float DistanceOffTheArea(const engine::NavMesh& area, glm::vec3 point) {
        if (area.IsWalkable(point)) return 0.0f;
        glm::vec3 nearest;
        if (!area.SamplePosition(point, nearest)) return INFINITY;
        return glm::length(glm::vec2(nearest.x - point.x, nearest.z - point.z));
    }

    // ---- bookkeeping

    void Note(std::string what) {
        recent_.push_back("#" + std::to_string(index_) + " " + std::move(what));
        if (recent_.size() > 10) recent_.pop_front();
    }

    void Fail(const std::string& why) {
        if (!failure_.empty()) return;
        std::ostringstream text;
        text << DeviceName() << " session, input #" << index_ << ", frame " << frames_ << ": " << why
             << "\n  the inputs before it:";
        for (const std::string& input : recent_) text << "\n    " << input;
        failure_ = text.str();
    }

    double Uniform(double from, double to) {
        return std::uniform_real_distribution<double>(from, to)(random_);
    }
    int Between(int from, int to) { return std::uniform_int_distribution<int>(from, to)(random_); }
    bool Chance(double p) { return Uniform(0, 1) < p; }

    static constexpr double kBackendClockStart = 1234.5;

    engine::DeviceKind device_;
    unsigned long long seed_;
    std::mt19937_64& random_;
    std::filesystem::path dataDir_;
    std::unique_ptr<app::GameApp> app_;
    SoakPlatform* platform_ = nullptr;
    int errorSink_ = 0;
    std::string firstError_;
    std::string failure_;
    std::deque<std::string> recent_;
    double stamp_ = 0.0;
    long long index_ = 0;
    long long inputs_ = 0;
    long long frames_ = 0;
    long long sceneEntries_ = 0;
    long long buttonTaps_ = 0;
    // What the inputs made of the player, so that a soak whose taps miss the game shows.
    glm::vec3 lastDestination_{0.0f};
    float lastSpeed_ = 0.0f;
    long long destinationChanges_ = 0;
    long long runs_ = 0;
    Memory start_;
    Memory end_;
};

}  // namespace

// Half the inputs with the mouse as the device and half with touch; each session also feeds
// the other kind of pointer now and then, as a laptop with a touch screen would.
TEST(InputSoak, RandomInputOnTheTestLevelLeavesNoErrorAndThePlayerOnTheGround) {
    const auto inputs = FromEnvironment("YANDREL_SOAK_INPUTS", kDefaultInputs);
    const auto seed = FromEnvironment("YANDREL_SOAK_SEED", kDefaultSeed);
    ASSERT_TRUE(inputs && seed) << "YANDREL_SOAK_INPUTS and YANDREL_SOAK_SEED take whole numbers";
    const std::string repeat = "repeat with YANDREL_SOAK_SEED=" + std::to_string(*seed) +
                               " YANDREL_SOAK_INPUTS=" + std::to_string(*inputs);
    std::printf("InputSoak: seed %llu, %llu inputs (%s)\n", *seed, *inputs, repeat.c_str());
    std::fflush(stdout);

    std::mt19937_64 random(*seed);
    const long long half = static_cast<long long>(*inputs / 2);
    for (engine::DeviceKind device : {engine::DeviceKind::Desktop, engine::DeviceKind::Handheld}) {
        Soak soak(device, *seed, random);
        soak.Run(device == engine::DeviceKind::Desktop ? half : static_cast<long long>(*inputs) - half);
        std::printf("%s\n", soak.Figures().c_str());
        std::fflush(stdout);
        ASSERT_TRUE(soak.failure().empty()) << soak.failure() << "\n" << repeat;
        if (half >= 100) {
            EXPECT_GT(soak.destinationChanges(), 0)
                << "no tap made the player walk: the inputs miss the game";
            EXPECT_GT(soak.runs(), 0) << "no double tap made the player run: the inputs miss the game";
        }
    }
}
