#include "app/GameApp.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/content/Assets.h"
#include "engine/content/Content.h"
#include "engine/content/SceneLoader.h"
#include "engine/input/Input.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/render/Camera.h"
#include "engine/render/Presentation.h"
#include "engine/render/Renderers.h"
#include "engine/services/Application.h"
#include "engine/services/PersistentDataFolder.h"
#include "engine/services/Reporting.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutReport.h"
#include "engine/ui/UiQueries.h"
#include "game/core/AppContext.h"
#include "game/core/Definitions.h"
#include "game/core/DevelopmentStarter.h"
#include "game/core/Event.h"
#include "game/core/GameShutdown.h"
#include "game/core/Main.h"
#include "game/core/PhysicsLayerIndex.h"
#include "game/core/SceneBuildIndex.h"
#include "game/player/PlayerBehaviour.h"
#include "game/story/IngameScreenManager.h"
#include "game/story/StoryExtensions.h"

namespace yandrel::app {
namespace {

void PrintEvent(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

// The window pixel that a tap must hit so that the player control's ray, cast through the
// pointer times the published projection scale, passes through `world`.
std::optional<glm::vec2> WorldToTapPoint(const glm::vec3& world) {
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) return std::nullopt;
    const Definitions* definitions = Main::Definitions();
    if (!definitions || definitions->CameraProjectionScaleDefinition <= 0.0f) return engine::WorldToWindowPoint(world);
    const glm::vec3 target = camera->WorldToScreenPoint(world);
    if (target.z < 0.0f) return std::nullopt;
    return glm::vec2(target) / definitions->CameraProjectionScaleDefinition;
}

// The tap ray of the player control through `world` (the ray the game casts for a tap at
// WorldToTapPoint(world)).
std::optional<engine::Ray> TapRayThrough(const engine::Camera& camera, const glm::vec3& world) {
    const glm::vec3 target = camera.WorldToScreenPoint(world);
    if (target.z < 0.0f) return std::nullopt;
    return camera.ScreenPointToRay(glm::vec2(target));
}

// The world box round the enabled, solid colliders of an object and its active descendants.
std::optional<engine::Aabb> ColliderBounds(const engine::SceneObject& o, std::vector<engine::Collider*>& colliders) {
    colliders.clear();
    o.GetComponentsInChildren<engine::Collider>(colliders);
    std::optional<engine::Aabb> box;
    for (const engine::Collider* c : colliders) {
        if (c->isTrigger || !c->isActiveAndEnabled()) continue;
        const engine::Aabb b = c->bounds();
        if (!box) {
            box = b;
        } else {
            box->min = glm::min(box->min, b.min);
            box->max = glm::max(box->max, b.max);
        }
    }
    return box;
}

engine::NavMeshAgent* PlayerAgent() {
    engine::World* world = engine::World::Current();
    PlayerBehaviour* player = world ? world->FindFirst<PlayerBehaviour>() : nullptr;
    return player ? player->object().GetComponent<engine::NavMeshAgent>() : nullptr;
}

// walkto: of the walkable points from which the player's detector (its trigger sphere) would
// overlap a collider of the object with half a metre to spare, one whose tap lands on the
// ground there and to which the player has a whole path, the nearest to the player.
std::optional<glm::vec3> ReachPointOf(const engine::SceneObject& o, std::string& why) {
    std::vector<engine::Collider*> colliders;
    const std::optional<engine::Aabb> box = ColliderBounds(o, colliders);
    const engine::Camera* camera = engine::Camera::main();
    engine::NavMeshAgent* agent = PlayerAgent();
    if (!box) return why = "it has no solid collider", std::nullopt;
    if (!camera || !agent) return why = "there is no camera or player", std::nullopt;
    engine::NavMeshSurface* surface = agent->surface();
    if (!surface) return why = "the player stands on no walkable ground", std::nullopt;
    std::vector<engine::SphereCollider*> spheres;
    agent->object().GetComponentsInChildren<engine::SphereCollider>(spheres);
    const auto detector = std::find_if(spheres.begin(), spheres.end(), [](auto* s) { return s->isTrigger; });
    if (detector == spheres.end()) return why = "the player has no detector sphere", std::nullopt;
    const engine::WorldShape sphere = (*detector)->ComputeWorldShape();
    const glm::vec3 offset = sphere.capsule.a - agent->nextPosition();
    const float reach = sphere.capsule.radius - 0.5f;
    if (reach <= 0.0f) return why = "the player's detector is too small", std::nullopt;
    const auto inReach = [&](const glm::vec3& p) {
        const engine::Capsule probe{p + offset, p + offset, reach};
        for (const engine::Collider* c : colliders) {
            if (c->isTrigger || !c->isActiveAndEnabled()) continue;
            engine::WorldShape shape;
            shape.kind = engine::WorldShape::Kind::Capsule;
            shape.capsule = probe;
            if (engine::geometry::Overlap(shape, c->ComputeWorldShape())) return true;
        }
        return false;
    };
    struct Candidate {
        glm::vec3 point;
        float fromPlayer;
    };
    std::vector<Candidate> candidates;
    constexpr float kStep = 0.1f;
    for (float x = box->min.x - reach; x <= box->max.x + reach; x += kStep) {
        for (float z = box->min.z - reach; z <= box->max.z + reach; z += kStep) {
            const glm::vec3 p{x, 0.0f, z};
            glm::vec3 on;
            if (!surface->mesh().SamplePosition(p, on) || glm::distance(on, p) > 0.01f || !inReach(p)) continue;
            const std::optional<engine::Ray> ray = TapRayThrough(*camera, p);
            engine::RaycastHit hit;
            if (!ray || !engine::Physics::Raycast(*ray, hit) || !hit.object) continue;
            const int layer = hit.object->layer();
            if ((layer != ToInt(PhysicsLayerIndex::Default) && layer != ToInt(PhysicsLayerIndex::TutorialFloor)) ||
                glm::distance(glm::vec3(hit.point.x, 0.0f, hit.point.z), p) > 0.05f)
                continue;
            candidates.push_back({p, glm::distance(p, agent->nextPosition())});
        }
    }
    std::sort(candidates.begin(), candidates.end(),
              [](const Candidate& a, const Candidate& b) { return a.fromPlayer < b.fromPlayer; });
    std::vector<glm::vec3> corners;
    for (const Candidate& c : candidates) {
        corners.clear();
        if (surface->mesh().FindPath(agent->nextPosition(), c.point, corners) == engine::NavPathStatus::Complete)
            return c.point;
    }
    why = "no walkable point in the player's reach of it can be tapped and walked to";
    return std::nullopt;
}

// tapobject: the centre of the object's colliders, or else the first of a few points inside
// them, whose tap ray meets one of the object's colliders first.
std::optional<glm::vec2> ObjectTapPoint(const engine::SceneObject& o, std::string& why) {
    std::vector<engine::Collider*> colliders;
    const std::optional<engine::Aabb> box = ColliderBounds(o, colliders);
    const engine::Camera* camera = engine::Camera::main();
    if (!box) return why = "it has no solid collider", std::nullopt;
    if (!camera) return why = "there is no main camera", std::nullopt;
    for (const float fy : {0.5f, 0.75f, 0.25f}) {
        for (const float fx : {0.5f, 0.3f, 0.7f}) {
            for (const float fz : {0.5f, 0.3f, 0.7f}) {
                const glm::vec3 p = box->min + (box->max - box->min) * glm::vec3(fx, fy, fz);
                const std::optional<engine::Ray> ray = TapRayThrough(*camera, p);
                engine::RaycastHit hit;
                if (!ray || !engine::Physics::Raycast(*ray, hit)) continue;
                if (std::find(colliders.begin(), colliders.end(), hit.collider) == colliders.end()) continue;
                if (std::optional<glm::vec2> point = WorldToTapPoint(p)) return point;
            }
        }
    }
    why = "something else stands in front of it";
    return std::nullopt;
}

std::optional<bool> PlayerWalking() {
    const engine::NavMeshAgent* agent = PlayerAgent();
    if (!agent) return std::nullopt;
    return (agent->hasPath() && agent->remainingDistance() > 0.01f) || glm::length(agent->velocity()) > 0.01f;
}

// What print adds about an object: its navigation agent, mesh renderer and animator.
std::string DetailsOf(const engine::SceneObject& o) {
    std::string line;
    if (const auto* agent = o.GetComponent<engine::NavMeshAgent>()) {
        line += " speed=" + FormatPrintNumber(agent->speed) +
                " destination=" + FormatPrintPosition(agent->destination());
    }
    if (const auto* renderer = o.GetComponent<engine::MeshRenderer>())
        line += std::string(" renderer=") + (renderer->isActiveAndEnabled() ? "on" : "off");
    if (const auto* animator = o.GetComponent<engine::Animator>()) {
        if (animator->isActiveAndEnabled()) line += " state=" + std::string(animator->GetCurrentAnimatorStateInfo().name);
    }
    if (const auto* image = o.GetComponent<engine::Image>()) {
        if (image->sprite()) line += " sprite=" + image->sprite().name();
    }
    return line;
}

// The layout report with the game's own fallback: the text a view shows for an id that the
// text tables lack.
std::vector<std::string> LayoutProblems() {
    engine::LayoutReportOptions options;
    options.fallbackTexts = {"Invalid locaId"};
    std::vector<std::string> lines;
    for (const engine::LayoutProblem& p : engine::LayoutReport::Check(options))
        lines.push_back(p.path + ": " + p.message);
    return lines;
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
    engine::Application::ClearFatalFault();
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
    // The backend reports pause and focus here, and only while this world exists.
    engine::AppEventHandlers appEvents;
    appEvents.pause = [this](bool paused) {
        if (world_) world_->SendAppPause(paused);
    };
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

    if (!options_.script.empty()) {
        script_ = std::make_unique<ScriptRunner>(*world_, *platform_, platform_->Device(), options_.frameTime);
        script_->SetKeepRunning(options_.keepRunning);
        ScriptServices services;
        services.textOf = [](const engine::SceneObject& o) { return engine::UiTextOf(o); };
        services.clickPoint = [](const engine::SceneObject& o) { return engine::UiClickPoint(o); };
        services.worldToTapPoint = &WorldToTapPoint;
        services.detailsOf = &DetailsOf;
        services.layoutProblems = &LayoutProblems;
        services.reachPointOf = &ReachPointOf;
        services.objectTapPoint = &ObjectTapPoint;
        services.playerWalking = &PlayerWalking;
        script_->SetServices(std::move(services));
        std::string error;
        if (!script_->Load(options_.script, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            exitCode_ = 1;
            return false;
        }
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
    runOptions_.Start = options_.start;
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

bool GameApp::Frame() {
    if (!world_ || shutDown_) return false;
    const double frameStartMs = stats_ ? RunStats::SinceLaunchMs() : 0.0;
    // Scene loads take effect after a frame, so the scene active now is the one it shows.
    const engine::Scene* shown = world_->activeScene();
    const bool showsBootScene = shown && shown->buildIndex() == ToInt(SceneBuildIndex::Init);
    if (!platform_->PumpEvents()) return false;
    if (script_) {
        script_->BeforeFrame();
        if (script_->wantsExit()) {
            exitCode_ = script_->exitCode();
            return false;
        }
    }
    world_->Step(platform_->FrameDelta());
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
    if (script_ && !engine::Application::FatalFault().empty()) {
        std::fprintf(stderr, "%s: the game stopped: %s\n", options_.script.c_str(),
                     engine::Application::FatalFault().c_str());
        exitCode_ = 1;
        return false;
    }
    platform_->Present();
    // The reporting clients' requests move on between frames; nothing waits for them.
    engine::Reporting::Poll();
    ++frames_;
    if (stats_) stats_->FrameShown(RunStats::SinceLaunchMs() - frameStartMs, shown && !showsBootScene);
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
    GameShutdown::ReleaseStatics();
    // After the teardown, whose session end is the last report: the queue file is written.
    engine::Reporting::EndOfRun();
    engine::Assets::ClearCache();
    engine::AudioSystem::SetDevice(nullptr);
    EventTrace::SetSink(nullptr);
    runOptions_ = RunOptions{};
    engine::Application::SetPlatform(nullptr);
    platform_.reset();
    engine::Log::Info("Yandrel ended after " + std::to_string(frames_) + " frames");
    if (stats_) {
        std::printf("%s\n", stats_->Report().c_str());
        std::fflush(stdout);
    }
    return exitCode_;
}

}  // namespace yandrel::app
