#include "app/GameApp.h"

#include <chrono>
#include <cstdio>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/content/Content.h"
#include "engine/content/SceneLoader.h"
#include "engine/input/Input.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/render/Presentation.h"
#include "engine/services/Application.h"
#include "engine/ui/UiQueries.h"
#include "engine/services/PersistentDataFolder.h"
#include "game/core/Event.h"
#include "game/core/SceneBuildIndex.h"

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

void GameApp::SetScriptServices(ScriptServices services) {
    if (script_) script_->SetServices(std::move(services));
}

bool GameApp::Boot(std::unique_ptr<engine::Platform> platform) {
    engine::Log::SetConsoleLevel(options_.logLevel);
    const unsigned long long seed =
        options_.seed.value_or(static_cast<unsigned long long>(std::chrono::system_clock::now().time_since_epoch().count()));
    engine::Random::Seed(seed);
    engine::Log::Info("Random seed " + std::to_string(seed) + " (repeat a run with --seed " + std::to_string(seed) + ")");
    if (!options_.contentDir.empty()) engine::Content::SetRoot(options_.contentDir);
    engine::Log::Info("Content from " + engine::Content::Root());
    if (!options_.dataDir.empty()) engine::PersistentDataFolder::SetPath(options_.dataDir);
    engine::Log::Info("Player data in " + engine::PersistentDataFolder::Path());

    platform_ = std::move(platform);
    engine::Application::SetPlatform(platform_.get());
    engine::Log::Info(std::string("Backend ") + platform_->BackendName() + ", " +
                      engine::PlatformKindName(platform_->Kind()) + ", " + engine::DeviceKindName(platform_->Device()) +
                      " device, version " + engine::Application::Version());

    world_ = std::make_unique<engine::World>();
    std::vector<std::string> scenes(kSceneNames.begin(), kSceneNames.end());
    world_->SetSceneList(std::move(scenes));
    world_->SetSceneBuilder([](int, const std::string& name, std::vector<std::unique_ptr<engine::SceneObject>>& roots) {
        return engine::SceneLoader::BuildScene(name, roots);
    });
    engine::Input::Reset();
    world_->AddPhaseHook(engine::FramePhase::Input, [] { engine::Input::BeginFrame(engine::Time::UnscaledTime()); });
    engine::InstallPresentation(*world_, *platform_);
    if (options_.traceEvents) EventTrace::SetSink(&PrintEvent);

    if (!options_.script.empty()) {
        script_ = std::make_unique<ScriptRunner>(*world_, *platform_, platform_->Device(), options_.frameTime);
        script_->SetKeepRunning(options_.keepRunning);
        ScriptServices services;
        services.textOf = [](const engine::SceneObject& o) { return engine::UiTextOf(o); };
        services.clickPoint = [](const engine::SceneObject& o) { return engine::UiClickPoint(o); };
        services.worldToTapPoint = [](const glm::vec3& p) { return engine::WorldToWindowPoint(p); };
        script_->SetServices(std::move(services));
        std::string error;
        if (!script_->Load(options_.script, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            exitCode_ = 1;
            return false;
        }
    }

    world_->LoadScene(ToInt(SceneBuildIndex::Init));
    world_->FlushEndOfFrame();
    if (!world_->activeScene()) {
        std::fprintf(stderr, "yandrel: the first scene could not be loaded from %s\n", engine::Content::Root().c_str());
        exitCode_ = 1;
        return false;
    }
    return true;
}

bool GameApp::Frame() {
    if (!world_ || shutDown_) return false;
    if (!platform_->PumpEvents()) return false;
    if (script_) {
        script_->BeforeFrame();
        if (script_->wantsExit()) {
            exitCode_ = script_->exitCode();
            return false;
        }
    }
    world_->Step(platform_->FrameDelta());
    platform_->Present();
    ++frames_;
    if (options_.screenshotAt >= 0.0 && !screenshotTaken_ && engine::Time::UnscaledTime() + 1e-9 >= options_.screenshotAt) {
        screenshotTaken_ = true;
        std::string error;
        if (!platform_->Screenshot(options_.screenshotFile, error)) {
            std::fprintf(stderr, "yandrel: --screenshot-at: %s\n", error.c_str());
            exitCode_ = 1;
        }
    }
    if (script_) script_->AfterFrame();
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

int GameApp::Shutdown() {
    if (shutDown_) return exitCode_;
    shutDown_ = true;
    if (world_) {
        world_->SendAppQuit();
        world_.reset();
    }
    EventTrace::SetSink(nullptr);
    engine::Application::SetPlatform(nullptr);
    platform_.reset();
    engine::Log::Info("Yandrel ended after " + std::to_string(frames_) + " frames");
    return exitCode_;
}

}  // namespace yandrel::app
