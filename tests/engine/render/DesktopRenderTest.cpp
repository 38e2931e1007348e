// Draws a small scene in a real window (SDL's offscreen driver when there is no X display)
// and checks what the picture shows: the red box where the camera puts it, the text, the
// interface image, the background.
#ifdef YANDREL_HAS_DESKTOP

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include <cstdlib>
#include <stb/stb_image.h>

#include "engine/content/Assets.h"
#include "engine/content/Content.h"
#include "engine/content/SceneLoader.h"
#include "engine/object/World.h"
#include "engine/platform/desktop/DesktopPlatform.h"
#include "engine/render/Camera.h"
#include "engine/render/Presentation.h"
#include "engine/services/Application.h"
#include "engine/ui/Canvas.h"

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

TEST(DesktopRender, DrawsTheSceneAndTheInterfaceIntoAScreenshot) {
    if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    WindowOptions options;
    options.size = {640, 360};
    options.fixedFrameTime = true;
    std::string error;
    auto platform = CreateDesktopPlatform(options, error);
    ASSERT_NE(platform, nullptr) << error;
    Application::SetPlatform(platform.get());

    const std::string previousRoot = Content::Root();
    Content::SetRoot(YANDREL_TEST_DATA_DIR "/content");
    Assets::ClearCache();
    {
        World world;
        world.SetSceneList({"RenderFixture"});
        world.SetSceneBuilder([](int, const std::string& name, auto& roots) { return SceneLoader::BuildScene(name, roots); });
        world.LoadScene(0);
        world.FlushEndOfFrame();
        InstallPresentation(world, *platform);
        for (int i = 0; i < 3; ++i) {
            platform->PumpEvents();
            world.Step(platform->FrameDelta());
            platform->Present();
        }
        const std::string file =
            (std::filesystem::temp_directory_path() / ("yandrel-render-" + std::to_string(::getpid()) + ".png")).string();
        ASSERT_TRUE(platform->Screenshot(file, error)) << error;
        const Picture picture = LoadPng(file);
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
    Application::SetPlatform(nullptr);
    Content::SetRoot(previousRoot);
    Assets::ClearCache();
}

#endif
