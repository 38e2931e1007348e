#include "app/GameApp.h"

#include <chrono>
#include <cstdio>

#include "app/Goto.h"
#include "app/Recording.h"
#include "app/ScriptProbes.h"
#include "engine/animation/Animator.h"
#include "engine/app/Application.h"
#include "engine/app/PersistentDataFolder.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/content/Assets.h"
#include "engine/content/Content.h"
#include "engine/content/Packs.h"
#include "engine/content/SceneLoader.h"
#include "engine/input/Input.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/physics/Physics.h"
#include "engine/platform/FolderWatch.h"
#include "engine/platform/RunRecording.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/render/Presentation.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/Renderers.h"
#include "engine/reporting/Reporting.h"
#include "engine/reporting/ServiceSettings.h"
#include "game/core/AppContext.h"
#include "app/ContentWatcher.h"
#include "game/core/DevelopmentStarter.h"
#include "game/core/Event.h"
#include "game/core/GameShutdown.h"
#include "game/core/SceneBuildIndex.h"
#include "game/story/StoryExtensions.h"

namespace yandrel::app {
namespace {

void PrintEvent(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

}  // namespace

std::unique_ptr<engine::Platform> MakeHeadlessPlatform(const CommandLine& options, bool realTime) {
    return std::make_unique<engine::HeadlessPlatform>(glm::ivec2(options.width, options.height), options.frameTime,
                                                      options.device.value_or(engine::DeviceKind::Desktop), realTime);
}

GameApp::GameApp(CommandLine options) : options_(std::move(options)) {}

GameApp::~GameApp() {
    if (!shutDown_) Shutdown();
}

bool GameApp::Boot(std::unique_ptr<engine::Platform> platform) {
    engine::Log::SetConsoleLevel(options_.logLevel);
    const unsigned long long seed =
        options_.seed.value_or(static_cast<unsigned long long>(std::chrono::system_clock::now().time_since_epoch().count()));
    engine::Random::Seed(seed);
    engine::Log::Info("Random seed " + std::to_string(seed) + " (repeat a run with --seed " + std::to_string(seed) + ")");
    if (!options_.contentDir.empty()) engine::Content::SetRoot(options_.contentDir);
    engine::Log::Info("Content from " + engine::Content::Root());
    engine::Packs::Reset();
    for (const std::string& pack : options_.heldPacks) {
        engine::Packs::Hold(pack);
        engine::Log::Info("Holding back the content pack " + pack + " (--hold-pack)");
    }
    if (!options_.dataDir.empty()) engine::PersistentDataFolder::SetPath(options_.dataDir);
    engine::Log::Info("Player data in " + engine::PersistentDataFolder::Path());

    if (options_.watch) {
        // An author's run that changes content as it goes is no play to count.
        engine::ServiceSettings::UseNone();
        folderWatch_ = std::make_unique<engine::FolderWatch>();
        std::string error;
        if (!folderWatch_->Start(engine::Content::Root(), error)) {
            std::fprintf(stderr, "yandrel: --watch: %s\n", error.c_str());
            exitCode_ = 2;
            return false;
        }
        contentWatcher_ = std::make_unique<ContentWatcher>();
        engine::Log::Info("Watching " + engine::Content::Root() + " for changes (--watch)");
    }

    platform_ = std::move(platform);
    engine::Application::SetPlatform(platform_.get());
    engine::Log::Info(std::string("Backend ") + platform_->BackendName() + ", " +
                      engine::PlatformKindName(platform_->Kind()) + ", " + engine::DeviceKindName(platform_->Device()) +
                      " device, version " + engine::Application::Version());

    if (!StartRecording(seed)) return false;

    world_ = std::make_unique<engine::World>();
    // The backend reports pause and focus here, and only while this world exists.
    engine::AppEventHandlers appEvents;
    appEvents.pause = [this](bool paused) { AppPaused(paused); };
    appEvents.focus = [this](bool focused) {
        if (world_) world_->SendAppFocus(focused);
    };
    platform_->SetAppEventHandlers(std::move(appEvents));
    std::vector<std::string> scenes(kSceneNames.begin(), kSceneNames.end());
    world_->SetSceneList(std::move(scenes));
    world_->SetSceneBuilder([](int, const std::string& name, std::vector<std::unique_ptr<engine::SceneObject>>& roots) {
        return engine::SceneLoader::BuildScene(name, roots);
    });
    engine::Input::Reset();
    world_->AddPhaseHook(engine::FramePhase::Input, [] { engine::Input::BeginFrame(engine::Time::UnscaledTime()); });
    engine::InstallPhysics(*world_);
    engine::InstallNavigation(*world_);
    engine::InstallPresentation(*world_, *platform_);
    if (options_.traceEvents) EventTrace::SetSink(&PrintEvent);
    if (options_.stats) stats_ = std::make_unique<RunStats>();

    const auto makeRunner = [this] {
        auto runner = std::make_unique<ScriptRunner>(*world_, *platform_, platform_->Device(), options_.frameTime);
        runner->SetKeepRunning(options_.keepRunning);
        runner->SetServices(GameScriptServices(*world_));
        runner->SetPauseHandler([this](bool paused) { AppPaused(paused); });
        return runner;
    };
    if (!options_.script.empty()) {
        script_ = makeRunner();
        std::string error;
        if (!script_->Load(options_.script, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            exitCode_ = 1;
            return false;
        }
    }
    // --goto: its autopilot runs first, undrawn, then the script (if any) from the place.
    if (!options_.gotoTarget.empty()) {
        const std::optional<std::string> autopilot = GotoScript(options_.gotoTarget, exitCode_);
        if (!autopilot) return false;
        afterGoto_ = std::move(script_);
        script_ = makeRunner();
        script_->SetKeepRunning(true);
        std::string error;
        if (!script_->LoadText("--goto " + options_.gotoTarget, *autopilot, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            exitCode_ = 1;
            return false;
        }
        goingTo_ = true;
    }

    runOptions_ = RunOptions{};
    if (!options_.level.empty()) {
        std::string fault;
        if (!Extensions::FindLevelInLevelList(options_.level, fault)) {
            std::fprintf(stderr, "yandrel: --level: %s\n", fault.c_str());
            exitCode_ = 2;
            return false;
        }
        runOptions_.DevelopmentLevelId = options_.level;
    }
    runOptions_.Start = goingTo_ ? DevelopmentStart::NewGame : options_.start;
    runOptions_.PseudoLanguage = options_.pseudoLoc;

    world_->LoadScene(ToInt(SceneBuildIndex::Init));
    world_->FlushEndOfFrame();
    if (!world_->activeScene()) {
        std::fprintf(stderr, "yandrel: the first scene could not be loaded from %s\n", engine::Content::Root().c_str());
        exitCode_ = 1;
        return false;
    }
    // The holder is created but has not had its first frame: nothing has read the options yet.
    if (AppContext* context = world_->FindFirst<AppContext>(true)) context->SetOptions(runOptions_);
    return true;
}

void GameApp::AppPaused(bool paused) {
    if (recorder_) recorder_->AppPaused(paused);
    if (world_) world_->SendAppPause(paused);
}

bool GameApp::StartRecording(unsigned long long seed) {
#ifdef __EMSCRIPTEN__
    // The page's storage is written back as a whole; the session's recording stays in memory.
    const std::string base = "/run-recording";
#else
    const std::string base = engine::PersistentDataFolder::Path();
#endif
    std::string error;
    // Known before the header is written: a run whose first screen offers a report is
    // replayed with that offer.
    const bool crashed = engine::RunRecording::KeepCrashedRun(base, error);
    // --record's file is written whole at once, so it waits for the hash. The run's own
    // recording starts with the hash pending and gets it when the thread is done: reading
    // every content file would otherwise be most of the start, and grow with the story.
#ifdef __EMSCRIPTEN__
    const bool hashNow = true;  // no threads on the page
#else
    const bool hashNow = !options_.record.empty();
#endif
    const std::string header = RecordingHeader(options_, seed, platform_->ScreenSize(), platform_->Device(),
                                               hashNow ? ContentHash(engine::Content::Root()) : kContentHashPending,
                                               StartingDataFiles(engine::PersistentDataFolder::Path()), crashed);
    if (!options_.record.empty()) {
        recordFile_ = std::fopen(options_.record.c_str(), "wb");
        if (!recordFile_ || std::fputs(header.c_str(), recordFile_) < 0) {
            std::fprintf(stderr, "yandrel: --record: cannot write %s\n", options_.record.c_str());
            exitCode_ = 1;
            return false;
        }
    }
    if (!engine::RunRecording::Start(base, header, error)) {
        engine::Log::Warning("RunRecording: " + error);
    } else if (!hashNow) {
        recordingHeader_ = header;  // the hash starts once the first screen has been shown
    }
    if (engine::RunRecording::CrashReportPending())
        engine::Log::Warning("The run before this one ended abnormally; its report can be saved from the first screen");
    recorder_ = std::make_unique<engine::InputRecorder>(platform_->ScreenSize());
    return true;
}

bool GameApp::Frame() {
    if (!world_ || shutDown_) return false;
    const double frameStartMs = stats_ ? RunStats::SinceLaunchMs() : 0.0;
    // Scene loads take effect after a frame, so the scene active now is the one it shows.
    const engine::Scene* shown = world_->activeScene();
    const bool showsBootScene = shown && shown->buildIndex() == ToInt(SceneBuildIndex::Init);
    if (!platform_->PumpEvents()) return false;
    if (goingTo_) platform_->SetDrawing(false);
    if (script_) {
        script_->BeforeFrame();
        if (script_->wantsExit()) {
            exitCode_ = script_->exitCode();
            return false;
        }
    }
    // Between two frames, so that the frame about to run is the first to show a change.
    if (contentWatcher_) {
        const std::vector<std::string> changed = folderWatch_->TakeChanges();
        if (!changed.empty()) contentWatcher_->Apply(*world_, changed);
    }
    double delta = platform_->FrameDelta();
    // A replayed recording runs each frame with the step the run had.
    if (script_) delta = script_->StepDelta().value_or(delta);
    if (recorder_) {
        const std::string& lines = recorder_->Frame(delta, platform_->ScreenSize());
        if (recordFile_) {
            std::fputs(lines.c_str(), recordFile_);
            std::fflush(recordFile_);
        }
        engine::RunRecording::Frame(lines, delta);
    }
    // The first screens are shown first: a start on a busy machine does not share its cores
    // with reading the content a second time.
    if (!recordingHeader_.empty() && !contentHash_ && frames_ >= kFramesBeforeContentHash)
        contentHash_ = std::make_unique<BackgroundContentHash>(engine::Content::Root());
    if (contentHash_) {
        if (std::optional<std::string> hash = contentHash_->Take()) {
            const std::string pending = std::string("\ncontent ") + kContentHashPending + "\n";
            const size_t at = recordingHeader_.find(pending);
            if (at != std::string::npos) {
                recordingHeader_.replace(at, pending.size(), "\ncontent " + *hash + "\n");
                engine::RunRecording::ReplaceHeader(recordingHeader_);
            }
            contentHash_.reset();
            recordingHeader_ = {};
        }
    }
    world_->Step(delta);
    if (frames_ == 0 && runOptions_.SkipsFrontEnd()) {
        // The first scene has set up the app-wide holder and read the profile; go straight
        // on into the in-game scene instead of the front-end screens, before the scene it
        // asked for starts.
        const std::string refused = DevelopmentStarter::Enter(*world_, runOptions_);
        if (!refused.empty()) {
            std::fprintf(stderr, "yandrel: %s\n", refused.c_str());
            exitCode_ = 2;
            return false;
        }
        world_->FlushEndOfFrame();
    }
    // A scene the game had to stop leaves nothing for the script to check.
    if (script_ && !runOptions_.FatalFault.empty()) {
        std::fprintf(stderr, "%s: the game stopped: %s\n", options_.script.c_str(),
                     runOptions_.FatalFault.c_str());
        exitCode_ = 1;
        return false;
    }
    platform_->Present();
    // The reporting clients' requests move on between frames; nothing waits for them.
    engine::Reporting::Poll();
    ++frames_;
    if (stats_) {
        stats_->FrameShown(RunStats::SinceLaunchMs() - frameStartMs, shown && !showsBootScene);
        if (const engine::RenderDevice* renderer = platform_->Renderer()) {
            const engine::RenderStats drawn = renderer->LastFrameStats();
            stats_->PassesDrawn(drawn.fullScreenPasses, drawn.gridPasses);
        }
    }
    if (options_.screenshotAt >= 0.0 && !screenshotTaken_ && engine::Time::UnscaledTime() + 1e-9 >= options_.screenshotAt) {
        screenshotTaken_ = true;
        std::string error;
        if (!platform_->Screenshot(options_.screenshotFile, error)) {
            std::fprintf(stderr, "yandrel: --screenshot-at: %s\n", error.c_str());
            exitCode_ = 1;
        }
    }
    if (script_) script_->AfterFrame();
    if (goingTo_ && script_->finished()) {
        // The place is on screen: from here the window shows the game, or the script goes on.
        goingTo_ = false;
        platform_->SetDrawing(true);
        std::fprintf(stderr, "yandrel: --goto %s: on screen after %lld frames\n", options_.gotoTarget.c_str(), frames_);
        script_ = std::move(afterGoto_);
    }
    if (world_->quitRequested()) return false;
    if (options_.maxFrames > 0 && frames_ >= options_.maxFrames) {
        if (script_ && !script_->finished()) {
            std::fprintf(stderr, "%s: the script had not finished after %lld frames\n", options_.script.c_str(),
                         frames_);
            exitCode_ = 1;
        }
        return false;
    }
    return true;
}

bool GameApp::AnimationFrame() {
    if (!script_ || options_.screenshotAt >= 0.0) return Frame();
    constexpr int kMostFrames = 32;
    constexpr auto kBudget = std::chrono::milliseconds(25);
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kMostFrames; ++i) {
        platform_->SetDrawing(i == 0);
        const bool more = Frame();
        platform_->SetDrawing(true);
        if (!more) return false;
        if (std::chrono::steady_clock::now() - start >= kBudget) break;
    }
    return true;
}

// The end of a run, in this order:
//  1. the backend stops reporting app events, so none reaches a world being torn down;
//  2. the components hear quit, then the world tears every scene down (each component is
//     disabled, and so leaves the event hub, before any is destroyed);
//  3. the game's statics let go of what they hold, while the event hub still exists; the
//     reporting queue is written out for the next run;
//  4. loaded assets give their buffers back to the audio device, then the device closes;
//  5. the app's own wiring goes: event trace, run options, platform.
int GameApp::Shutdown() {
    if (shutDown_) return exitCode_;
    shutDown_ = true;
    if (platform_) platform_->SetAppEventHandlers({});
    if (world_) {
        world_->SendAppQuit();
        world_.reset();
    }
    contentWatcher_.reset();
    folderWatch_.reset();
    GameShutdown::ReleaseStatics();
    // After the teardown, whose session end is the last report: the queue file is written.
    engine::Reporting::EndOfRun();
    engine::Assets::ClearCache();
    engine::AudioSystem::SetDevice(nullptr);
    EventTrace::SetSink(nullptr);
    runOptions_ = RunOptions{};
    engine::Application::SetPlatform(nullptr);
    platform_.reset();
    recorder_.reset();
    contentHash_.reset();
    if (recordFile_) std::fclose(recordFile_);
    recordFile_ = nullptr;
    engine::RunRecording::End();
    engine::Log::Info("Yandrel ended after " + std::to_string(frames_) + " frames");
    if (stats_) {
        std::printf("%s\n", stats_->Report().c_str());
        std::fflush(stdout);
    }
    return exitCode_;
}

}  // namespace yandrel::app
