// Frame time of a running screen: 200 meshes under one camera and light, and a full
// interface canvas (panels, buttons, texts) with tweens running. Measured headless (input,
// UI events, tweens, animation, draw list, sound) and, where a window can be had, drawn by
// the GL renderer in an offscreen window. Also counts heap allocations per frame (a running
// screen should make none) and reports the process's peak resident memory.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "AllocationCounter.h"
#include "engine/animation/Tween.h"
#include "engine/app/Application.h"
#include "engine/object/SceneObject.h"
#include "engine/object/World.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/render/Camera.h"
#include "engine/render/Presentation.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/Renderers.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

#ifdef YANDREL_HAS_DESKTOP
#include "engine/platform/desktop/DesktopPlatform.h"
#endif

namespace {

using namespace engine;

// Passed both to World::Step and to the headless platform, so a step advances the scene by a
// sixtieth of a second however long the machine takes over it.
constexpr double kFrame = 1.0 / 60.0;

// ru_maxrss is a high-water mark of the whole process, in kilobytes on Linux. It never falls, so a
// benchmark that runs later also reports the peaks of those before it.
long PeakResidentKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Both benchmarks fill their world here, so their times differ by the platform and not by the
// scene.
void BuildScreen(World& world) {
    SceneObject* cameraObject = world.CreateObject("Main Camera");
    cameraObject->transform().SetLocalPosition({0, 6, -14});
    cameraObject->transform().SetLocalEulerAngles({25, 0, 0});
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->isMain = true;
    camera->orthographicSize = 8;
    world.CreateObject("Sun")->AddComponent<DirectionalLight>()->transform().SetLocalEulerAngles(
        {50, -30, 0});

    const PrimitiveMesh kinds[] = {PrimitiveMesh::Box, PrimitiveMesh::Sphere, PrimitiveMesh::Capsule,
                                   PrimitiveMesh::Quad};
    // The props share these four materials. i % 4 picks both the mesh and the material, so each
    // pairing occurs 50 times among the 200 props, and the quads get the one with alpha 0.6.
    const AssetRef<Material> materials[] = {
        Material::Make({0.85f, 0.35f, 0.25f, 1}), Material::Make({0.35f, 0.55f, 0.85f, 1}),
        Material::Make({0.6f, 0.75f, 0.45f, 1}), Material::Make({0.9f, 0.8f, 0.5f, 0.6f})};
    SceneObject* level = world.CreateObject("Level");
    for (int i = 0; i < 200; ++i) {
        SceneObject* o = world.CreateObject("Prop" + std::to_string(i), level);
        // Twenty columns by ten rows: i = 47 is column 7 of row 2, which gives x = -3 and z = 3.
        o->transform().SetLocalPosition(
            {static_cast<float>(i % 20) - 10.0f, 0.0f, static_cast<float>(i / 20) * 1.5f});
        // Turns each prop 17 degrees further than the one before, wrapped at a full turn: i = 30
        // gives 510 % 360 = 150.
        o->transform().SetLocalEulerAngles({0, static_cast<float>(i * 17 % 360), 0});
        auto* r = o->AddComponent<MeshRenderer>();
        r->SetMesh(kinds[i % 4]);
        r->SetMaterial(materials[i % 4]);
    }

    SceneObject* canvasObject = world.CreateObject("Canvas");
    auto* canvas = canvasObject->AddComponent<Canvas>();
    // The same 1280 x 720 that both benchmarks ask of their platform.
    canvas->referenceResolution = {1280, 720};
    for (int p = 0; p < 4; ++p) {
        SceneObject* panel = world.CreateObject("Panel" + std::to_string(p), canvasObject);
        auto* rt = panel->AddComponent<RectTransform>();
        // One anchor point per quarter of the canvas width: p = 2 gives 0.625.
        rt->anchorMin = rt->anchorMax = {0.125f + 0.25f * p, 0.5f};
        rt->sizeDelta = {280, 600};
        panel->AddComponent<Image>()->SetColor({1, 1, 1, 0.8f});
        // The setter writes through a raw panel pointer, so both benchmarks call Tweens::KillAll()
        // while their world still exists.
        Tweens::To(Handle<Object>(Handle<SceneObject>(panel)), 1.0f, 0.9f, 1000.0f,
                   [panel](float s) { panel->transform().SetLocalScale(glm::vec3(s)); });
        for (int b = 0; b < 6; ++b) {
            SceneObject* button = world.CreateObject("Button" + std::to_string(b), panel);
            auto* brt = button->AddComponent<RectTransform>();
            // Rows 90 apart for buttons 70 high leave gaps of 20: b = 0 sits at 240 and b = 5 at
            // -210.
            brt->anchoredPosition = {0, 240.0f - 90.0f * b};
            brt->sizeDelta = {240, 70};
            button->AddComponent<Image>();
            button->AddComponent<Button>()->onClick.AddListener([] {});
            SceneObject* label = world.CreateObject("Label", button);
            auto* lrt = label->AddComponent<RectTransform>();
            lrt->anchorMin = {0, 0};
            lrt->anchorMax = {1, 1};
            lrt->sizeDelta = {0, 0};
            auto* text = label->AddComponent<Text>();
            // p * 6 + b numbers the labels 0 to 23, so no two texts are equal, and the accented
            // letters take text handling beyond ASCII.
            text->SetText("Pokračovať v hre č. " + std::to_string(p * 6 + b));
            text->SetFontSize(26);
            text->SetAlignment(TextAlignment::MiddleCenter);
            text->SetColor({0.1f, 0.1f, 0.1f, 1});
        }
    }
}

// Expects the platform to be set, the presentation installed and the screen built. The draw and
// quad counters come from the last frame presented; they are not averages.
void RunFrames(benchmark::State& state, World& world, Platform& platform) {
    // Warm up: first-use work (glyph atlases, GPU uploads, pools) is not the running screen.
    for (int i = 0; i < 30; ++i) {
        world.Step(kFrame);
        platform.Present();
    }
    // Read after the warm-up, so allocations made by those 30 frames stay out of the count.
    const long long before = AllocationCount();
    long long frames = 0;
    for (auto _ : state) {
        world.Step(kFrame);
        platform.Present();
        ++frames;
    }
    const RenderFrame& frame = LastRenderFrame();
    // Dividing by 1 when no frame ran avoids a division by zero.
    state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(AllocationCount() - before) /
                                                            static_cast<double>(frames ? frames : 1));
    state.counters["mesh_draws"] = static_cast<double>(frame.draws.size());
    state.counters["ui_quads"] = static_cast<double>(frame.ui.size());
    state.counters["peak_rss_kb"] = static_cast<double>(PeakResidentKb());
}

void BM_FrameHeadless(benchmark::State& state) {
    HeadlessPlatform platform({1280, 720}, kFrame, DeviceKind::Desktop);
    // Application gets a plain pointer to the platform. The inner block destroys the world while
    // that pointer is still set, and it is cleared before the platform itself goes.
    Application::SetPlatform(&platform);
    {
        World world;
        InstallPresentation(world, platform);
        BuildScreen(world);
        RunFrames(state, world, platform);
        Tweens::KillAll();
    }
    Application::SetPlatform(nullptr);
}
BENCHMARK(BM_FrameHeadless)->Unit(benchmark::kMicrosecond);

#ifdef YANDREL_HAS_DESKTOP
void BM_FrameOffscreenWindow(benchmark::State& state) {
    // SDL reads this variable when its video starts, so it must be set before the platform is
    // created. The final 0 keeps a driver that the environment already names.
    if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    WindowOptions options;
    options.size = {1280, 720};
    options.fixedFrameTime = true;
    std::string error;
    auto platform = CreateDesktopPlatform(options, error);
    // Without a window the benchmark is marked as skipped with the platform's own reason, and the
    // others still run. Nothing has been set in Application yet, so there is nothing to undo.
    if (!platform) {
        state.SkipWithError(("no window: " + error).c_str());
        return;
    }
    Application::SetPlatform(platform.get());
    {
        World world;
        InstallPresentation(world, *platform);
        BuildScreen(world);
        RunFrames(state, world, *platform);
        Tweens::KillAll();
    }
    Application::SetPlatform(nullptr);
}
BENCHMARK(BM_FrameOffscreenWindow)->Unit(benchmark::kMillisecond)->MinTime(2.0);
#endif

}  // namespace
