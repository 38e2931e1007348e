// `tapworld` on the test level at the screen sizes of one page at device pixel ratios 1, 2
// and 3, with the camera pixelating and without: the tap lands on the window pixel that
// shows the point, and the player walks to the same place in every case. The sizes that the
// pixel scale does not divide (390 x 0.25, 1170 x 0.25) are where a grid rounded to whole
// cells would move the tap away from the picture.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "app/GameApp.h"
#include "engine/input/Input.h"
#include "engine/object/World.h"
#include "engine/render/Camera.h"
#include "game/core/Definitions.h"
#include "game/core/Main.h"
#include "game/player/CameraBehaviour.h"
#include "game/player/PlayerBehaviour.h"
#include "tests/support/HeadlessGame.h"

using namespace yandrel;

namespace {

// The window point of the first press the game saw.
class PressProbe : public engine::Component {
public:
    std::optional<glm::vec2> pressed;

protected:
    void OnUpdate() override {
        if (!pressed && engine::Input::GetMouseButtonDown(0)) pressed = engine::Input::MousePosition();
    }
};

struct Walk {
    glm::vec2 pressed{-1.0f};
    glm::vec2 plainPixel{-1.0f};  // where a camera that does not pixelate shows the point
    glm::vec3 reached{0.0f};
    float projectionScale = 0.0f;
};

constexpr glm::vec3 kGoal{3.0f, 0.0f, 2.0f};

Walk WalkTo(int ratio, bool pixelate) {
    const auto dataDir = std::filesystem::temp_directory_path() / ("yandrel-tapworld-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
    const auto script = dataDir / "walk.yscript";
    std::ofstream(script) << "wait 0.5\ntapworld " << kGoal.x << " " << kGoal.y << " " << kGoal.z
                          << "\nwait 6\nquit\n";
    app::CommandLine options = test::HeadlessOptions(dataDir / "data");
    options.contentDir = YANDREL_STORY_FIXTURE_DIR;
    options.level = "Lvl_999A";
    options.width = 390 * ratio;
    options.height = 844 * ratio;
    options.script = script.string();
    Walk walk;
    {
        app::GameApp game(options);
        EXPECT_TRUE(game.Boot(app::MakeHeadlessPlatform(options)));
        for (int i = 0; i < 3; ++i) EXPECT_TRUE(game.Frame());
        engine::World& world = game.world();
        auto* probe = world.CreateObject("Probe")->AddComponent<PressProbe>();
        engine::Camera* camera = engine::Camera::main();
        EXPECT_NE(camera, nullptr);
        if (!camera) return walk;
        walk.plainPixel = glm::vec2(camera->WorldToScreenPoint(kGoal));
        if (pixelate) {
            auto* stylizer = camera->object().AddComponent<engine::Stylizer>();
            stylizer->pixelate = true;
            stylizer->pixelScale = 0.25f;
            // A camera made with the stylizer on publishes its pixel scale as it is created.
            camera->object().parent()->AddComponent<CameraBehaviour>();
        }
        walk.projectionScale = Main::Definitions()->CameraProjectionScaleDefinition;
        while (game.Frame()) {
        }
        if (probe->pressed) walk.pressed = *probe->pressed;
        if (PlayerBehaviour* player = world.FindFirst<PlayerBehaviour>(true))
            walk.reached = player->transform().position();
        EXPECT_EQ(game.Shutdown(), 0);
    }
    std::filesystem::remove_all(dataDir);
    return walk;
}

TEST(TapWorld, WalksToTheSamePointAtEveryPixelRatioWithAndWithoutPixelation) {
    std::optional<glm::vec3> first;
    for (int ratio : {1, 2, 3}) {
        for (bool pixelate : {false, true}) {
            const std::string what = "ratio " + std::to_string(ratio) + (pixelate ? ", pixelating" : ", plain");
            const Walk walk = WalkTo(ratio, pixelate);
            EXPECT_EQ(walk.projectionScale, pixelate ? 0.25f : 1.0f) << what;
            // The same window pixel as the picture without pixelation shows the point at: the
            // pixelated picture is that picture in cells, not a stretched one.
            EXPECT_NEAR(walk.pressed.x, walk.plainPixel.x, 1e-2f) << what;
            EXPECT_NEAR(walk.pressed.y, walk.plainPixel.y, 1e-2f) << what;
            EXPECT_LT(glm::length(walk.reached - kGoal), 0.1f) << what;
            if (!first) first = walk.reached;
            EXPECT_LT(glm::length(walk.reached - *first), 1e-3f) << what;
        }
    }
}

}  // namespace
