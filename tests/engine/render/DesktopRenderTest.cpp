// Draws a small scene in a real window (SDL's offscreen driver when there is no X display)
// and checks what the picture shows: the red box where the camera puts it, the text, the
// interface image, the background.
#ifdef YANDREL_HAS_DESKTOP

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include <GLES3/gl3.h>
#include <stb/stb_image.h>

#include <cstdlib>
#include <functional>
#include <map>

#include <glm/vector_relational.hpp>
#include "engine/app/Application.h"
#include "engine/base/Log.h"
#include "engine/content/Assets.h"
#include "engine/content/Content.h"
#include "engine/content/SceneLoader.h"
#include "engine/object/World.h"
#include "engine/platform/desktop/DesktopPlatform.h"
#include "engine/render/Camera.h"
#include "engine/render/Presentation.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutReport.h"

using namespace engine;

namespace {

struct Picture {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    // (x, y) in the screen convention: origin bottom-left.
    glm::ivec3 At(int x, int y) const {
        const size_t i = (static_cast<size_t>(h - 1 - y) * w + x) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2]};
    }
};

Picture LoadPng(const std::string& path) {
    Picture p;
    int channels = 0;
    stbi_uc* data = stbi_load(path.c_str(), &p.w, &p.h, &channels, 4);
    if (data) {
        p.rgba.assign(data, data + static_cast<size_t>(p.w) * p.h * 4);
        stbi_image_free(data);
    }
    return p;
}

}  // namespace

class DesktopRender : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
        WindowOptions options;
        options.size = {640, 360};
        options.fixedFrameTime = true;
        std::string error;
        platform = CreateDesktopPlatform(options, error);
        ASSERT_NE(platform, nullptr) << error;
        Application::SetPlatform(platform.get());
        previousRoot = Content::Root();
        Content::SetRoot(YANDREL_TEST_DATA_DIR "/content");
        Assets::ClearCache();
        world = std::make_unique<World>();
        world->SetSceneList({"RenderFixture"});
        world->SetSceneBuilder(
            [](int, const std::string& name, auto& roots) { return SceneLoader::BuildScene(name, roots); });
        world->LoadScene(0);
        world->FlushEndOfFrame();
        InstallPresentation(*world, *platform);
    }
    void TearDown() override {
        world.reset();
        platform.reset();
        Application::SetPlatform(nullptr);
        Content::SetRoot(previousRoot);
        Assets::ClearCache();
    }
    // Runs a few frames and reads back the screenshot written to `file`.
    Picture Render(const std::string& name) {
        const std::string file = ::testing::TempDir() + name;
        for (int i = 0; i < 3; ++i) {
            platform->PumpEvents();
            world->Step(platform->FrameDelta());
            platform->Present();
        }
        std::string error;
        EXPECT_TRUE(platform->Screenshot(file, error)) << error;
        return LoadPng(file);
    }

    std::unique_ptr<Platform> platform;
    std::unique_ptr<World> world;
    std::string previousRoot;
};

TEST_F(DesktopRender, DrawsTheSceneAndTheInterfaceIntoAScreenshot) {
    const Picture picture = Render("render_fixture.png");
    ASSERT_EQ(picture.w, 640);
    ASSERT_EQ(picture.h, 360);

    // The box's centre, where the main camera says it is, is red whichever face shows.
    Camera* camera = Camera::main();
    ASSERT_NE(camera, nullptr);
    const glm::vec3 box = camera->WorldToScreenPoint({-2, 0, 0});
    const glm::ivec3 red = picture.At(static_cast<int>(box.x), static_cast<int>(box.y));
    EXPECT_GT(red.r, 2 * red.g) << "box pixel " << red.r << "," << red.g << "," << red.b;
    EXPECT_GT(red.r, 2 * red.b);

    // The interface image in the lower-left corner (10 reference pixels in, 60 x 30).
    const glm::ivec3 badge = picture.At(40, 25);
    EXPECT_GT(badge.g, badge.r + 60);
    EXPECT_GT(badge.g, badge.b + 60);

    // Dark text pixels along the top, on a light background.
    int dark = 0;
    for (int y = 300; y < 350; ++y) {
        for (int x = 60; x < 580; ++x) dark += picture.At(x, y).r < 100 ? 1 : 0;
    }
    EXPECT_GT(dark, 300);
    const glm::ivec3 corner = picture.At(630, 250);
    EXPECT_GT(corner.r, 150);
    EXPECT_GT(corner.b, corner.r);  // the soft blue-grey wash
}

// The layout report reads the scene behind the interface back: a dark text over the dark red
// box fails although the camera's background behind the box is light, while the title over
// the light sky still passes.
TEST_F(DesktopRender, TheLayoutReportJudgesATextAgainstTheRenderedSceneBehindIt) {
    Camera* camera = Camera::main();
    ASSERT_NE(camera, nullptr);
    const std::vector<SceneObject*> canvases = world->FindByPath("Canvas", false);
    ASSERT_EQ(canvases.size(), 1u);
    SceneObject* canvas = canvases.front();
    SceneObject* o = world->CreateObject("OverTheBox", canvas);
    o->SetLayer(5);
    auto* rt = o->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
    const glm::vec3 box = camera->WorldToScreenPoint({-2, 0, 0});
    rt->sizeDelta = {40, 20};
    rt->anchoredPosition = glm::vec2(box.x, box.y) - glm::vec2(20, 10);
    auto* text = o->AddComponent<Text>();
    text->SetText("Ok");
    text->SetFontSize(14);
    text->SetColor({0.12f, 0.1f, 0.1f, 1.0f});
    Render("scene_contrast.png");

    const auto contrastProblems = [&](const FramePixels* scene) {
        LayoutReportOptions options;
        options.scene = scene;
        std::vector<std::string> lines;
        for (const LayoutProblem& p : LayoutReport::Check(*world, options)) {
            if (p.message.find("contrast") != std::string::npos) lines.push_back(p.path + ": " + p.message);
        }
        return lines;
    };
    EXPECT_TRUE(contrastProblems(nullptr).empty()) << "against the light camera background alone it passes";

    FramePixels scene;
    std::string error;
    ASSERT_TRUE(platform->Renderer()->ReadScenePixels(scene.rgbaTopDown, scene.size, error)) << error;
    ASSERT_EQ(scene.size, glm::ivec2(640, 360));
    const std::vector<std::string> lines = contrastProblems(&scene);
    ASSERT_EQ(lines.size(), 1u) << "only the text over the box, not the title over the sky";
    EXPECT_NE(lines[0].find("Canvas/OverTheBox: the text's contrast is"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("against the rendered scene"), std::string::npos) << lines[0];

    // The glyphs are not part of what is read: the scene under the text is the box's red.
    const size_t i = (static_cast<size_t>(359 - static_cast<int>(box.y)) * 640 + static_cast<int>(box.x)) * 4;
    EXPECT_GT(scene.rgbaTopDown[i], 2 * scene.rgbaTopDown[i + 1]);
}

TEST_F(DesktopRender, TheStylizerPixelatesAndDithersToItsPalette) {
    Camera* camera = Camera::main();
    ASSERT_NE(camera, nullptr);
    auto* stylizer = camera->object().AddComponent<Stylizer>();
    stylizer->pixelate = true;
    stylizer->pixelScale = 0.25f;
    stylizer->dither = true;
    stylizer->palette = {
        {0.1f, 0.1f, 0.1f, 1}, {0.85f, 0.25f, 0.17f, 1}, {0.88f, 0.91f, 0.94f, 1}, {0.2f, 0.4f, 0.8f, 1}};
    const Picture picture = Render("render_stylized.png");
    ASSERT_EQ(picture.w, 640);

    const auto isPaletteColour = [&](glm::ivec3 c) {
        for (const Color& p : stylizer->palette) {
            const glm::ivec3 q(glm::round(glm::vec3(p.r, p.g, p.b) * 255.0f));
            if (glm::all(glm::lessThanEqual(glm::abs(c - q), glm::ivec3(2)))) return true;
        }
        return false;
    };
    // The world part of the picture (below the title, right of the badge): 4 x 4 blocks of one
    // palette colour each.
    int blocks = 0, uniform = 0, inPalette = 0, pixels = 0;
    for (int by = 60 / 4; by < 280 / 4; ++by) {
        for (int bx = 100 / 4; bx < 640 / 4; ++bx) {
            const glm::ivec3 first = picture.At(bx * 4, by * 4);
            bool same = true;
            for (int y = 0; y < 4; ++y) {
                for (int x = 0; x < 4; ++x) {
                    const glm::ivec3 c = picture.At(bx * 4 + x, by * 4 + y);
                    same = same && c == first;
                    inPalette += isPaletteColour(c) ? 1 : 0;
                    ++pixels;
                }
            }
            ++blocks;
            uniform += same ? 1 : 0;
        }
    }
    EXPECT_EQ(uniform, blocks);
    EXPECT_EQ(inPalette, pixels);
    // The title is drawn over it at full resolution: its 4 x 4 blocks are not all one colour.
    int mixed = 0;
    for (int by = 300 / 4; by < 348 / 4; ++by) {
        for (int bx = 100 / 4; bx < 540 / 4; ++bx) {
            const glm::ivec3 first = picture.At(bx * 4, by * 4);
            bool same = true;
            for (int i = 1; i < 16; ++i) same = same && picture.At(bx * 4 + i % 4, by * 4 + i / 4) == first;
            mixed += same ? 0 : 1;
        }
    }
    EXPECT_GT(mixed, 100);
    // The red box is still there, now in the palette's red.
    const glm::vec3 box = camera->WorldToScreenPoint({-2, 0, 0}) * 4.0f;
    EXPECT_EQ(picture.At(static_cast<int>(box.x), static_cast<int>(box.y)), glm::ivec3(217, 64, 43));
}

// Where the window is not a whole number of cells (640 / 6), the cells stay 6 x 6 window
// pixels from the bottom-left corner, so a tap scaled by the pixel scale lands on the cell
// that shows it; the dither pattern, which changes from cell to cell, shows any cell that
// is stretched off that grid.
TEST_F(DesktopRender, APixelatingCameraKeepsWholeCellsWhereTheWindowDoesNotDivide) {
    Camera* camera = Camera::main();
    ASSERT_NE(camera, nullptr);
    auto* stylizer = camera->object().AddComponent<Stylizer>();
    stylizer->pixelate = true;
    stylizer->pixelScale = 1.0f / 6.0f;
    stylizer->dither = true;
    stylizer->palette = {{0.1f, 0.1f, 0.1f, 1}, {0.85f, 0.25f, 0.17f, 1}, {0.88f, 0.91f, 0.94f, 1}};
    const Picture picture = Render("render_sixths.png");
    ASSERT_EQ(picture.w, 640);
    ASSERT_EQ(camera->targetSize(), glm::ivec2(107, 60));
    int blocks = 0, uniform = 0;
    for (int by = 60 / 6; by < 280 / 6; ++by) {
        for (int bx = 100 / 6; bx < 636 / 6; ++bx) {
            bool same = true;
            for (int i = 1; i < 36; ++i)
                same = same && picture.At(bx * 6 + i % 6, by * 6 + i / 6) == picture.At(bx * 6, by * 6);
            ++blocks;
            uniform += same ? 1 : 0;
        }
    }
    EXPECT_EQ(uniform, blocks);
    // The box is drawn where the camera's exact grid, scaled back, puts it.
    const glm::vec3 box = camera->WorldToScreenPoint({-2, 0, 0}) * 6.0f;
    EXPECT_EQ(picture.At(static_cast<int>(box.x), static_cast<int>(box.y)), glm::ivec3(217, 64, 43));
}

// The fewest passes over the whole window that give the picture: the first camera's
// background (which resets the depth too) or its stylized picture covers the window, so
// nothing clears it first; a camera after a stylized one clears only the window's depth.
TEST_F(DesktopRender, EachFrameDrawsTheFewestPassesOverTheWholeWindow) {
    Camera* camera = Camera::main();
    ASSERT_NE(camera, nullptr);
    Render("passes_plain.png");
    int ui = 0;  // the interface's own quads over the whole window
    for (const UiQuad& q : LastRenderFrame().ui)
        ui += q.min.x <= 0 && q.min.y <= 0 && q.max.x >= 640 && q.max.y >= 360 ? 1 : 0;
    const RenderStats plain = platform->Renderer()->LastFrameStats();
    EXPECT_EQ(plain.fullScreenPasses, 1 + ui) << "the background, which also resets the depth";
    EXPECT_EQ(plain.gridPasses, 0);

    auto* stylizer = camera->object().AddComponent<Stylizer>();
    stylizer->pixelate = true;
    Render("passes_pixelated.png");
    RenderStats drawn = platform->Renderer()->LastFrameStats();
    EXPECT_EQ(drawn.fullScreenPasses, 1 + ui) << "the scaled-up grid only";
    EXPECT_EQ(drawn.gridPasses, 1) << "the background at the grid";

    stylizer->pixelate = false;
    stylizer->dither = true;
    stylizer->palette = {{0.1f, 0.1f, 0.1f, 1}, {0.88f, 0.91f, 0.94f, 1}};
    Render("passes_dithered.png");
    drawn = platform->Renderer()->LastFrameStats();
    EXPECT_EQ(drawn.fullScreenPasses, 2 + ui) << "the background in its own target, the dithering";
    EXPECT_EQ(drawn.gridPasses, 0);

    stylizer->dither = false;
    stylizer->pixelate = true;
    SceneObject* second = world->CreateObject("Second Camera");
    second->transform().SetPosition(camera->transform().position());
    second->AddComponent<Camera>()->depth = camera->depth + 1.0f;
    Render("passes_two_cameras.png");
    drawn = platform->Renderer()->LastFrameStats();
    EXPECT_EQ(drawn.fullScreenPasses, 2 + ui) << "the scaled-up grid, the depth for the second camera";
    EXPECT_EQ(drawn.gridPasses, 1);
}

// Which GL object names of each kind are alive in the current context (GL hands out small
// numbers from 1 up, so the first few hundred cover everything a test makes).
std::map<std::string, std::vector<GLuint>> LiveGlObjects() {
    const std::pair<const char*, GLboolean (*)(GLuint)> kinds[] = {
        {"program", glIsProgram},
        {"shader", glIsShader},
        {"texture", glIsTexture},
        {"buffer", glIsBuffer},
        {"vertex array", glIsVertexArray},
        {"frame buffer", glIsFramebuffer},
        {"render buffer", glIsRenderbuffer},
    };
    std::map<std::string, std::vector<GLuint>> live;
    for (const auto& [kind, is] : kinds) {
        for (GLuint name = 1; name < 512; ++name) {
            if (is(name)) live[kind].push_back(name);
        }
    }
    return live;
}

TEST_F(DesktopRender, ARendererGivesBackEveryGlObjectItMade) {
    Camera* camera = Camera::main();
    ASSERT_NE(camera, nullptr);
    camera->object().AddComponent<Stylizer>()->pixelate = true;  // a pass with a target of its own
    Render("before_second_renderer.png");
    const auto before = LiveGlObjects();

    std::string error;
    auto second = GlRenderer::Create(error);
    ASSERT_NE(second, nullptr) << error;
    second->Render(LastRenderFrame());  // meshes, the stylized target, the text's glyph texture
    std::vector<uint8_t> pixels;
    glm::ivec2 size{0};
    ASSERT_TRUE(second->ReadPixels(pixels, size, error)) << error;
    EXPECT_NE(LiveGlObjects(), before);
    second.reset();
    EXPECT_EQ(LiveGlObjects(), before);
}

// Linking is the driver's slowest step at the start: a renderer links the interface's program
// alone, a frame links what it draws with, and once a frame has been shown the rest follow one
// a frame, so that the first level does not wait for them.
TEST_F(DesktopRender, ARendererLinksOnlyWhatTheFirstScreenDrawsWithBeforeItIsShown) {
    const auto programs = [] { return LiveGlObjects()["program"].size(); };
    const size_t before = programs();
    std::string error;
    auto renderer = GlRenderer::Create(error);
    ASSERT_NE(renderer, nullptr) << error;
    EXPECT_EQ(programs(), before + 1) << "the interface's program";
    RenderFrame ui;
    ui.screen = {64, 36};
    ui.ui.push_back(UiQuad{{0, 0}, {10, 10}, {0, 0, 1, 1}, Color{1, 1, 1, 1}, nullptr, false});
    renderer->Render(ui);
    EXPECT_EQ(programs(), before + 1) << "an interface-only first screen needs no other";
    renderer->Render(ui);
    EXPECT_EQ(programs(), before + 2) << "one more in the frame after the first was shown";

    auto fresh = GlRenderer::Create(error);
    ASSERT_NE(fresh, nullptr) << error;
    RenderFrame stylized = ui;
    stylized.passes.emplace_back();
    stylized.passes.back().pixelate = true;
    stylized.passes.back().target = {16, 9};
    const size_t beforeFresh = programs();
    fresh->Render(stylized);
    EXPECT_EQ(programs(), beforeFresh + 3) << "a cleared, pixelated camera: mesh, background and stylize";
    fresh->Render(stylized);
    EXPECT_EQ(programs(), beforeFresh + 3) << "every program is there";
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_EQ(Log::Count(LogLevel::Error), 0);
}

// Until a frame has something in it the window is not shown one: the boot scene's empty frame
// would be a black flash before the first screen. A screenshot still reads what was drawn.
TEST_F(DesktopRender, TheWindowIsShownNoFrameUntilOneHasContent) {
    std::string error;
    auto renderer = GlRenderer::Create(error);
    ASSERT_NE(renderer, nullptr) << error;
    RenderFrame empty;
    empty.screen = {64, 36};
    renderer->Render(empty);
    EXPECT_FALSE(renderer->hasDrawnContent());
    std::vector<uint8_t> pixels;
    glm::ivec2 size{0};
    EXPECT_TRUE(renderer->ReadPixels(pixels, size, error)) << error;
    Render("content.png");  // the scene of the fixture: a camera and an interface
    renderer->Render(LastRenderFrame());
    EXPECT_TRUE(renderer->hasDrawnContent());
    renderer->Render(empty);
    EXPECT_TRUE(renderer->hasDrawnContent()) << "from then on every frame is shown";
}

TEST_F(DesktopRender, AFrameBufferTheGpuCannotMakeGivesOneErrorAndTheNextFrameDrawsAgain) {
    Render("before_too_wide.png");
    GLint textureMax = 0, renderbufferMax = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &textureMax);
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &renderbufferMax);
    RenderFrame tooWide;
    tooWide.screen = {std::min(textureMax, renderbufferMax) + 1, 1};
    Log::ClearRecord();
    for (int i = 0; i < 3; ++i) platform->Renderer()->Render(tooWide);
    EXPECT_EQ(Log::Count(LogLevel::Error), 1);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "GlRenderer.Render(): the frame buffer of " +
                                                   std::to_string(tooWide.screen.x) +
                                                   " x 1 pixels is incomplete"));
    std::vector<uint8_t> pixels;
    glm::ivec2 size{0};
    std::string error;
    EXPECT_FALSE(platform->Renderer()->ReadPixels(pixels, size, error));

    const Picture picture = Render("after_too_wide.png");
    EXPECT_EQ(picture.w, 640);
    EXPECT_EQ(Log::Count(LogLevel::Error), 1);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

#endif
