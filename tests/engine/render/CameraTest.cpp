/*
 * Checks how a camera maps between world and screen, how a pixelating stylizer changes that
 * mapping, which camera counts as the main one, and what the draw list holds after a step. The
 * mapping tests ask the camera directly, project a point and compare the pixel, or send it back as
 * a point or a ray. Screen coordinates start at the bottom left and carry the distance in front of
 * the camera as z. Unless a test overrides the size, the window is 1280 x 720. The draw list test
 * must step first, because it reads the last frame built.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/object/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Presentation.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/Renderers.h"
#include "engine/ui/UiQueries.h"
#include "tests/PresentationFixture.h"

using namespace engine;

class CameraTest : public test::PresentationFixture {
protected:
    // Marks the camera as main by default, so tests that need a secondary one clear the flag
    // afterwards.
    Camera* MakeCamera(const char* name, glm::vec3 position, glm::vec3 euler, bool orthographic) {
        SceneObject* o = world().CreateObject(name);
        o->transform().SetLocalPosition(position);
        o->transform().SetLocalEulerAngles(euler);
        auto* c = o->AddComponent<Camera>();
        c->orthographic = orthographic;
        c->isMain = true;
        return c;
    }
};

TEST_F(CameraTest, WorldToScreenAndBackRoundTrips) {
    struct Case {
        const char* what;
        bool orthographic;
        glm::vec3 position, euler;
    } cases[] = {
        {"orthographic looking ahead", true, {0, 0, -10}, {0, 0, 0}},
        {"orthographic from above at an angle", true, {2, 8, -6}, {45, 20, 0}},
        {"perspective", false, {1, 2, -8}, {10, -15, 0}},
        {"perspective rolled", false, {0, 0, -5}, {0, 0, 30}},
    };
    const glm::vec3 points[] = {{0, 0, 0}, {1.5f, -0.5f, 2}, {-3, 1, 0.5f}};
    for (const auto& c : cases) {
        Camera* camera = MakeCamera(c.what, c.position, c.euler, c.orthographic);
        for (const glm::vec3& p : points) {
            // The z of the result is the depth, which the way back needs to pick one point on the
            // line of sight.
            const glm::vec3 screen = camera->WorldToScreenPoint(p);
            EXPECT_GT(screen.z, 0.0f) << c.what;
            const glm::vec3 back = camera->ScreenToWorldPoint(screen);
            EXPECT_NEAR(glm::distance(back, p), 0.0f, 1e-3f) << c.what;
            const Ray ray = camera->ScreenPointToRay(glm::vec2(screen));
            const glm::vec3 toPoint = p - ray.origin;
            // For a unit direction, the length of this cross product is the distance from the
            // point to the ray's line.
            EXPECT_NEAR(glm::length(glm::cross(ray.direction, toPoint)), 0.0f, 1e-3f)
                << c.what << ": the ray passes the point";
        }
        // Destruction is deferred, so the step lets it finish before the next case makes its
        // camera.
        world().Destroy(&camera->object());
        Step();
    }
}

TEST_F(CameraTest, OrthographicSizeIsHalfTheVisibleHeightAndForwardIsPlusZ) {
    Camera* camera = MakeCamera("Main Camera", {0, 0, -10}, {0, 0, 0}, true);
    camera->orthographicSize = 5;
    // Ten units fill 720 pixels, 72 a unit, so y = 5 is the top edge and y = -5 the bottom one.
    EXPECT_NEAR(camera->WorldToScreenPoint({0, 5, 0}).y, 720.0f, 1e-3f);
    EXPECT_NEAR(camera->WorldToScreenPoint({0, -5, 0}).y, 0.0f, 1e-3f);
    // The half width is 5 * 1280 / 720 = 8.89 units, which lands on the right edge.
    const glm::vec3 right = camera->WorldToScreenPoint({5 * 1280.0f / 720.0f, 0, 0});
    EXPECT_NEAR(right.x, 1280.0f, 1e-2f) << "the aspect follows the target";
    EXPECT_NEAR(right.z, 10.0f, 1e-4f) << "z is the distance in front of the camera";
    // This point is 10 units behind the camera at z = -10, so its depth is negative.
    EXPECT_LT(camera->WorldToScreenPoint({0, 0, -20}).z, 0.0f) << "behind the camera";
}

// A level framed for a landscape window keeps its width on a phone held upright: the camera
// then shows more height, never less than its orthographic size.
TEST_F(CameraTest, AnOrthographicCameraKeepsItsMinimumWidthInANarrowWindow) {
    // The effective half height is the larger of the set size and the one needed for the minimum
    // width. On the phone a width of 9 needs 4.5 * 844 / 390 = 9.74, which beats 5; at 900 x 500 a
    // size of 5 already shows exactly 18 units.
    struct Case {
        const char* what;
        glm::ivec2 screen;
        float minVisibleWidth;
        float halfHeight;  // expected effective orthographic size
    } cases[] = {
        {"landscape desktop: wide enough, the size stands", {1280, 720}, 9, 5},
        {"portrait phone: the width is kept", {390, 844}, 9, 9 * 0.5f * 844 / 390},
        {"square: just narrow enough to grow", {1000, 1000}, 10.4f, 5.2f},
        {"exactly the width at the size", {900, 500}, 18, 5},
        {"portrait without a minimum width: the old slice", {390, 844}, 0, 5},
    };
    Camera* camera = MakeCamera("Main Camera", {0, 0, -10}, {0, 0, 0}, true);
    camera->orthographicSize = 5;
    // One camera serves all cases, so both the screen size and the minimum width are set anew in
    // the loop.
    for (const Case& c : cases) {
        camera->SetScreenSizeOverride(c.screen);
        camera->minVisibleWidth = c.minVisibleWidth;
        EXPECT_NEAR(camera->effectiveOrthographicSize(), c.halfHeight, 1e-4f) << c.what;
        EXPECT_NEAR(camera->WorldToScreenPoint({0, c.halfHeight, 0}).y, c.screen.y, 1e-2f)
            << c.what << ": the top edge";
        // Derived from the expected height and the window's shape, so the checks below do not rely
        // on the camera's own aspect.
        const float halfWidth = c.halfHeight * c.screen.x / c.screen.y;
        EXPECT_GE(2 * halfWidth, c.minVisibleWidth - 1e-3f) << c.what;
        EXPECT_NEAR(camera->WorldToScreenPoint({halfWidth, 0, 0}).x, c.screen.x, 1e-2f) << c.what;
        // Pixel (0, 0) is the bottom-left corner, so the ray has to start at the negative half
        // width and half height.
        const Ray ray = camera->ScreenPointToRay({0, 0});
        EXPECT_NEAR(ray.origin.x, -halfWidth, 1e-3f) << c.what << ": taps see the same frame";
        EXPECT_NEAR(ray.origin.y, -c.halfHeight, 1e-3f) << c.what;
    }
    camera->orthographic = false;
    camera->SetScreenSizeOverride({390, 844});
    camera->minVisibleWidth = 9;
    EXPECT_NEAR(camera->WorldToScreenPoint({0, 0, 0}).x, 195.0f, 1e-2f) << "a perspective camera ignores it";
    // A vertical view of 60 degrees shows 10 * tan(30) = 5.77 units above the centre at distance
    // 10. That point still meets the top edge, so the minimum width has not widened the view.
    EXPECT_NEAR(camera->WorldToScreenPoint({0, 10 * std::tan(glm::radians(30.0f)), 0}).y, 844.0f, 0.5f);
}

TEST_F(CameraTest, APixelatingCameraWorksInItsSmallerTarget) {
    Camera* camera = MakeCamera("Main Camera", {0, 0, -10}, {0, 0, 0}, true);
    auto* stylizer = camera->object().AddComponent<Stylizer>();
    stylizer->pixelate = true;
    stylizer->pixelScale = 0.25f;
    // A quarter of 1280 x 720 is 320 x 180, and the camera's screen coordinates are now in these
    // smaller pixels. The top edge at y = 5 therefore maps to 180 instead of 720.
    EXPECT_EQ(camera->pixelSize(), glm::vec2(320, 180));
    EXPECT_EQ(camera->targetSize(), glm::ivec2(320, 180));
    EXPECT_NEAR(camera->WorldToScreenPoint({0, 5, 0}).y, 180.0f, 1e-3f);
    const Ray ray = camera->ScreenPointToRay({160, 90});
    EXPECT_NEAR(ray.origin.x, 0.0f, 1e-4f);
    EXPECT_NEAR(ray.origin.y, 0.0f, 1e-4f);
    // tapworld scales target pixels back to window pixels.
    EXPECT_EQ(WorldToWindowPoint({0, 0, 0}), std::optional<glm::vec2>(glm::vec2(640, 360)));
    // Disabling the component is enough to return to full window pixels; it need not be removed.
    stylizer->SetEnabled(false);
    EXPECT_EQ(camera->pixelSize(), glm::vec2(1280, 720));
}

// A grid cell is 1 / pixel scale window pixels wherever the window's size does not divide:
// the grid is not stretched to whole cells, so the input scaled by the pixel scale lands on
// the cell that shows the point (a stretched 98-cell grid on 390 pixels drifts by half a cell).
TEST_F(CameraTest, APixelatingCameraKeepsItsGridExactWhereTheScreenDoesNotDivide) {
    Camera* camera = MakeCamera("Main Camera", {0, 0, -10}, {0, 0, 0}, true);
    camera->SetScreenSizeOverride({390, 844});
    auto* stylizer = camera->object().AddComponent<Stylizer>();
    stylizer->pixelate = true;
    stylizer->pixelScale = 0.25f;
    // 390 / 4 = 97.5 stays a fraction in the size used for mapping, while the target that is drawn
    // into needs whole pixels and rounds up to 98.
    EXPECT_EQ(camera->pixelSize(), glm::vec2(97.5f, 211.0f));
    EXPECT_EQ(camera->targetSize(), glm::ivec2(98, 211)) << "the half cell is drawn, past the edge";
    EXPECT_FLOAT_EQ(camera->aspect(), 390.0f / 844.0f) << "the window's shape, not the rounded target's";
    const float halfWidth = camera->effectiveOrthographicSize() * camera->aspect();
    for (float x : {-halfWidth, -1.3f, 0.0f, 2.2f, halfWidth}) {
        const glm::vec3 target = camera->WorldToScreenPoint({x, 1.7f, 0});
        // Multiplying by 4 undoes the pixel scale, so the result must be the window pixel of x:
        // the centre gives 48.75 * 4 = 195 and the right edge 97.5 * 4 = 390. Mapping through the
        // rounded 98 would give 392 at that edge.
        EXPECT_NEAR(target.x * 4.0f, (x / halfWidth * 0.5f + 0.5f) * 390.0f, 1e-3f) << x;
        const Ray ray = camera->ScreenPointToRay(glm::vec2(target));
        // An unrotated orthographic camera sends its rays straight along z, so the ray's origin
        // keeps the x of the point.
        EXPECT_NEAR(ray.origin.x, x, 1e-4f) << x;
    }
}

TEST_F(CameraTest, TheMainCameraIsTheEnabledOneMarkedMainAndNotBeingDestroyed) {
    Camera* side = MakeCamera("Side", {}, {}, true);
    side->isMain = false;
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* first = MakeCamera("First", {}, {}, true);
    Camera* second = MakeCamera("Second", {}, {}, true);
    // Both are marked and enabled, and the one created first wins.
    EXPECT_EQ(Camera::main(), first);
    // No step follows, so the object still exists when the main camera is looked up again.
    world().Destroy(&first->object());
    EXPECT_EQ(Camera::main(), second) << "skipped while waiting to be destroyed";
    second->SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(CameraTest, TheDrawListHoldsOnePassPerCameraAndADrawPerMaterialSlot) {
    Camera* camera = MakeCamera("Main Camera", {0, 0, -10}, {}, true);
    camera->depth = 1;
    Camera* back = MakeCamera("Backdrop", {0, 0, -10}, {}, false);
    back->isMain = false;
    // Made second but with the lower depth, so it has to be drawn first. It clears the picture,
    // and the main camera's pass then draws on top without clearing.
    back->depth = -1;
    SceneObject* box = world().CreateObject("Box");
    auto* renderer = box->AddComponent<MeshRenderer>();
    renderer->SetMaterial(Material::Make({1, 0, 0, 1}));
    // The second slot is half transparent, so one box gives two draws that land in different
    // groups.
    renderer->SetMaterial(Material::Make({0, 0, 1, 0.5f}), 1);
    // An inactive object must add no draw, which the count of 3 below confirms.
    world().CreateObject("Hidden")->AddComponent<MeshRenderer>()->object().SetActive(false);
    auto* tree = world().CreateObject("Tree")->AddComponent<SpriteRenderer>();
    tree->SetSprite(
        AssetRef<Sprite>(MakeSprite("Tree", 200, 100, std::vector<uint8_t>(200 * 100 * 4, 255)), ""));
    tree->transform().SetLocalPosition({0, 0, 5});  // behind the box
    // The step builds the frame that is read next, so the scene has to be complete by now.
    Step();

    const RenderFrame& frame = LastRenderFrame();
    ASSERT_EQ(frame.passes.size(), 2u);
    EXPECT_EQ(frame.passes[0].camera, back) << "ascending depth";
    EXPECT_TRUE(frame.passes[0].clear);
    EXPECT_FALSE(frame.passes[1].clear);
    const CameraPass& pass = frame.passes[1];
    ASSERT_EQ(pass.drawCount, 3u);
    EXPECT_FALSE(frame.draws[pass.firstDraw].transparent) << "opaque draws first";
    // Seen from z = -10 the sprite is 15 away and the box 10, so far to near puts the sprite
    // before the box's transparent slot. It is sorted there although all its pixels are opaque.
    const MeshDraw& sprite = frame.draws[pass.firstDraw + 1];
    EXPECT_TRUE(sprite.transparent) << "then see-through ones, far to near";
    EXPECT_FALSE(sprite.lit);
    EXPECT_EQ(sprite.mesh, PrimitiveMesh::Quad);
    // The picture is 200 x 100 pixels, so the unit quad is scaled to 2 x 1.
    EXPECT_NEAR(sprite.model[0][0], 2.0f, 1e-5f) << "100 pixels per world unit";
    EXPECT_NEAR(sprite.model[1][1], 1.0f, 1e-5f);
    EXPECT_EQ(frame.draws[pass.firstDraw + 2].color.b, 1.0f) << "the half-transparent second slot of the box";
}
