/*
 * Drives the player's controls through the real game, booted headless on a test level, and reads
 * the outcome from the navigation agent, the marker and the events. Taps go in as screen points,
 * pass through listener and filter, and end as a destination and a speed: 3 for walking, 6 for
 * running, 0 for standing. Windows and tutorial events switch parts of that path off and on, and
 * the tests check what still acts afterwards. The camera rig is tried in the same level, while the
 * collider scaler runs in a bare world of its own. Time scale, events and definitions are static,
 * so order and waits between steps matter.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "app/GameApp.h"
#include "engine/base/Log.h"
#include "engine/content/SceneLoader.h"
#include "engine/input/Input.h"
#include "engine/object/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderers.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "game/core/Definitions.h"
#include "game/core/EventAggregator.h"
#include "game/core/Main.h"
#include "game/interaction/InteractableDetectorBehaviour.h"
#include "game/player/CameraBehaviour.h"
#include "game/player/ColliderScalerBehaviour.h"
#include "game/player/GameplayControlsTriggerBehaviour.h"
#include "game/player/PlayerBehaviour.h"
#include "game/player/PlayerComponentManagerBehaviour.h"
#include "game/player/PlayerPathfindingBehaviour.h"
#include "game/player/PlayerRunningStateBehaviour.h"
#include "game/player/PlayerWalkingStateBehaviour.h"
#include "game/player/TapBehaviour.h"
#include "tests/support/HeadlessGame.h"
#include "tests/support/JsonProbe.h"

using namespace yandrel;

namespace {

// Screen points go through float conversions on their way to the floor.
bool Near(glm::vec3 a, glm::vec3 b) {
    return glm::length(a - b) < 1e-3f;
}

// The real game started on the test level, headless.
class TestLevel : public test::HeadlessGameTest {
protected:
    // Level and device must be in the options before Boot, which starts the game from them. The
    // device comes from a member so that a derived fixture can choose it and then call this.
    void SetUp() override {
        options.level = "Lvl_999A";
        options.device = device;
        ASSERT_TRUE(Boot());
        ASSERT_TRUE(Frames(3));
        player = app->world().FindFirst<PlayerBehaviour>(true);
        ASSERT_NE(player, nullptr);
        // Far enough from time 0 that the first click is not the second of a double click.
        ASSERT_TRUE(Wait(0.5));
    }
    template <class T>
    T* On() const {
        return player->object().GetComponent<T>();
    }
    engine::NavMeshAgent* Agent() const { return player->NavMeshAgent(); }
    bool MarkerShown() const {
        // Looked up anew on each call, and an absent marker counts as not shown.
        TapBehaviour* marker = app->world().FindFirst<TapBehaviour>();
        return marker && marker->object().GetComponent<engine::MeshRenderer>()->enabled();
    }

    // Two taps whose presses are 0.1 s apart.
    ::testing::AssertionResult DoubleTapWorld(glm::vec3 world) {
        // A tap itself takes two frames, one for the press and one for the release. At 60 frames a
        // second that is 0.033 s, so waiting another 0.067 s puts the second press 0.1 s after the
        // first.
        YANDREL_RETURN_IF_FAILED(TapWorld(world));
        YANDREL_RETURN_IF_FAILED(Wait(0.1 - 2 * options.frameTime));
        return TapWorld(world);
    }
    // Adding the trigger is what locks the controls, at once and without a frame. The caller
    // closes the window by destroying it and running a frame.
    engine::SceneObject* OpenWindow() {
        engine::SceneObject* window = app->world().CreateObject("Window");
        window->AddComponent<GameplayControlsTriggerBehaviour>();
        return window;
    }

    engine::DeviceKind device = engine::DeviceKind::Desktop;
    PlayerBehaviour* player = nullptr;
};

// Counts the sprints reported while it lives. The event is static, so the destructor has to
// unsubscribe before the counter is gone.
class SprintCounter : public engine::Object {
public:
    SprintCounter() { EventAggregator::TrackEvents.OnSprintUsed.Subscribe<&SprintCounter::OnSprint>(this); }
    ~SprintCounter() {
        EventAggregator::TrackEvents.OnSprintUsed.Unsubscribe<&SprintCounter::OnSprint>(this);
    }
    int sprints = 0;

private:
    void OnSprint() { ++sprints; }
};

// The same level with the mouse and with touch.
class TestLevelOnEachDevice : public TestLevel, public ::testing::WithParamInterface<engine::DeviceKind> {
protected:
    void SetUp() override {
        // Before the base SetUp, because that one boots the game with this device.
        device = GetParam();
        TestLevel::SetUp();
    }
};

// Gives the test instances readable endings, Touch and Mouse, in place of 0 and 1.
std::string DeviceName(const ::testing::TestParamInfo<engine::DeviceKind>& info) {
    return info.param == engine::DeviceKind::Handheld ? "Touch" : "Mouse";
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(Devices, TestLevelOnEachDevice,
                         ::testing::Values(engine::DeviceKind::Desktop, engine::DeviceKind::Handheld),
                         DeviceName);

TEST_F(TestLevel, AWindowWithTheTriggerFreezesThePlayerAndTheClockUntilItCloses) {
    engine::SceneObject* window = app->world().CreateObject("Window");
    window->AddComponent<GameplayControlsTriggerBehaviour>();
    // Checked before any frame has run: the lock takes hold as soon as the trigger is added.
    EXPECT_FALSE(player->enabled());
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    const double before = engine::Time::GameTime();
    ASSERT_TRUE(app->Frame());
    EXPECT_EQ(engine::Time::GameTime(), before) << "the game clock stands still";
    EXPECT_TRUE(On<PlayerPathfindingBehaviour>()->enabled()) << "only the state selection stops";

    // The lock is lifted when the destroyed window's trigger goes, so a frame has to pass before
    // the state is read.
    app->world().Destroy(window);
    ASSERT_TRUE(app->Frame());
    EXPECT_TRUE(player->enabled());
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);

    EventAggregator::OnWindowPopupHide.Raise();  // not counted: unlocking again is harmless
    EXPECT_TRUE(player->enabled());
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
}

// Each event must touch only its own ability. Walking goes off while running and path finding stay
// on; then detection goes off together with its sphere.
TEST_F(TestLevel, TutorialEventsSwitchSingleAbilities) {
    auto& events = EventAggregator::TutorialEvents;
    events.OnPlayerWalkingSet.Raise(false);
    EXPECT_FALSE(On<PlayerWalkingStateBehaviour>()->enabled());
    EXPECT_TRUE(On<PlayerRunningStateBehaviour>()->enabled());
    EXPECT_TRUE(On<PlayerPathfindingBehaviour>()->enabled());

    events.OnPlayerInteractableDetectionSet.Raise(false);
    EXPECT_FALSE(On<InteractableDetectorBehaviour>()->enabled());
    EXPECT_FALSE(On<engine::SphereCollider>()->enabled()) << "the detector's volume goes off with it";

    auto* manager = On<PlayerComponentManagerBehaviour>();
    // Switching everything off and on again ends with everything on, also walking and detection,
    // which single events had turned off before: the manager does not bring back an earlier
    // mixture.
    manager->SetAllComponents(false);
    manager->SetAllComponents(true);
    EXPECT_TRUE(On<PlayerWalkingStateBehaviour>()->enabled());
    EXPECT_TRUE(On<PlayerRunningStateBehaviour>()->enabled());
    EXPECT_TRUE(On<PlayerPathfindingBehaviour>()->enabled());
    EXPECT_TRUE(On<InteractableDetectorBehaviour>()->enabled());
    EXPECT_TRUE(On<engine::SphereCollider>()->enabled());
}

TEST_F(TestLevel, DisablingPathFindingStopsTheCharacterWhereItIs) {
    auto* agent = player->NavMeshAgent();
    // The destination is set directly, without a tap, so no state has given the agent a speed and
    // the test must supply one itself.
    agent->SetDestination({3, 0, 2});
    agent->speed = 3.0f;  // what the walking state would apply
    // Twenty frames at 3 units a second cover about 1 unit of the 3.6 to the target, so the
    // character is on its way but far from there when path finding goes off.
    for (int i = 0; i < 20; ++i) ASSERT_TRUE(app->Frame());
    EventAggregator::TutorialEvents.OnPlayerPathfindingSet.Raise(false);
    // Disabling replaces the destination with the spot where the character is. About 2.6 units
    // should remain to the old target, and the two bounds of 3.0 and 0.5 rule out both never
    // having started and having arrived.
    const glm::vec3 stoppedAt = agent->destination();
    EXPECT_LT(glm::length(stoppedAt - glm::vec3(3, 0, 2)), 3.0f);
    EXPECT_GT(glm::length(stoppedAt - glm::vec3(3, 0, 2)), 0.5f);
    for (int i = 0; i < 30; ++i) ASSERT_TRUE(app->Frame());
    // The 0.3 leaves room for coming to a halt; walking on for these thirty frames would take the
    // character about 1.5 units away.
    EXPECT_LT(glm::length(player->transform().position() - stoppedAt), 0.3f);
    EXPECT_EQ(agent->speed, 0.0f) << "the state selection switches to idle";
}

namespace {

struct ScalingCase {
    float orthographicSize;
    float ownBoxFactor;    // the scaler's own box: scaled twice
    float childBoxFactor;  // a box on a descendant
    glm::vec3 capsuleScale;
    // Not the box factor: in these cases it is the size above 5 times the capsule's x scale. Size
    // 15 with x scale 2 gives 10 * 2 = 20, so the radius goes from 0.5 to 10. At size 5 the
    // capsule is left alone.
    float capsuleRadiusFactor;
    // A level framed to keep this width: on a portrait phone the camera draws with a larger
    // size than it was given, and the scaler still goes by the size it was given.
    float minVisibleWidth = 0.0f;
};

}  // namespace

TEST(ColliderScalerBehaviour, EnlargesBoxesAndCapsulesByTheCameraSizeAboveTheReference) {
    // In the last case a screen of 390 by 844 shows only 4.6 units across at size 5, so keeping 10
    // visible means drawing with about 10.8. Going by that size would enlarge boxes by 1.47; the
    // expected factor of 1 shows that the given size counts.
    for (const ScalingCase c : {ScalingCase{5.0f, 1.0f, 1.0f, {1, 1, 1}, 1.0f},
                                ScalingCase{5.5f, 1.04f * 1.04f, 1.04f, {1, 1, 1}, 0.5f},
                                ScalingCase{6.0f, 1.1664f, 1.08f, {1, 1, 1}, 1.0f},
                                ScalingCase{15.0f, 1.8f * 1.8f, 1.8f, {2, 3, 4}, 20.0f},
                                ScalingCase{5.0f, 1.0f, 1.0f, {1, 1, 1}, 1.0f, 10.0f}}) {
        engine::World world;
        auto* camera = world.CreateObject("Camera")->AddComponent<engine::Camera>();
        camera->isMain = true;
        camera->orthographicSize = c.orthographicSize;
        camera->minVisibleWidth = c.minVisibleWidth;
        camera->SetScreenSizeOverride({390, 844});
        // Enabled again after the settings above, so that it comes up as the main camera with them
        // in place.
        camera->SetEnabled(false);
        camera->SetEnabled(true);
        engine::SceneObject* target = world.CreateObject("Target");
        auto* ownBox = target->AddComponent<engine::BoxCollider>();
        auto* childBox = world.CreateObject("Child", target)->AddComponent<engine::BoxCollider>();
        engine::SceneObject* capsuleObject = world.CreateObject("Capsule", target);
        capsuleObject->transform().SetLocalScale(c.capsuleScale);
        auto* capsule = capsuleObject->AddComponent<engine::CapsuleCollider>();
        // Added after all the colliders, so that they are there when the scaler does its work,
        // which is done by the end of the first step.
        target->AddComponent<ColliderScalerBehaviour>();
        world.Step(1.0 / 60.0);

        const std::string size = "orthographic size " + std::to_string(c.orthographicSize);
        // A new box measures 1 on each side and a new capsule has radius 0.5 and height 2, so the
        // box's size is the factor itself. Centre and height must stay as they were.
        EXPECT_NEAR(ownBox->size.x, c.ownBoxFactor, 1e-5) << size;
        EXPECT_NEAR(ownBox->size.z, c.ownBoxFactor, 1e-5) << size;
        EXPECT_NEAR(childBox->size.y, c.childBoxFactor, 1e-5) << size;
        EXPECT_EQ(ownBox->center, glm::vec3(0.0f)) << size;
        EXPECT_NEAR(capsule->radius, 0.5f * c.capsuleRadiusFactor, 1e-5) << size;
        EXPECT_EQ(capsule->height, 2.0f) << size;
    }
}

// The scaler goes through the colliders in the order of the children and gives up at the first
// kind it does not know. Box, before the sphere, has its 1.08; After, behind it, keeps its size.
TEST(ColliderScalerBehaviour, StopsAtAColliderKindItCannotScale) {
    engine::World world;
    auto* camera = world.CreateObject("Camera")->AddComponent<engine::Camera>();
    camera->isMain = true;
    camera->orthographicSize = 6.0f;
    camera->SetEnabled(false);
    camera->SetEnabled(true);
    engine::SceneObject* target = world.CreateObject("Target");
    auto* box = world.CreateObject("Box", target)->AddComponent<engine::BoxCollider>();
    world.CreateObject("Ball", target)->AddComponent<engine::SphereCollider>();
    auto* after = world.CreateObject("After", target)->AddComponent<engine::BoxCollider>();
    target->AddComponent<ColliderScalerBehaviour>();
    // Emptied just before the step, so that the message found below can only come from this
    // scaler.
    engine::Log::ClearRecord();
    world.Step(1.0 / 60.0);
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error,
                                      "ScaleUp(): Missing implementation for collider type"));
    EXPECT_NEAR(box->size.x, 1.08f, 1e-5) << "scaled before the sphere";
    EXPECT_EQ(after->size.x, 1.0f) << "left as it was";
}

TEST_F(TestLevel, FloorTapsWhileAWindowIsOpenSetNoDestinationAndShowNoMarker) {
    engine::SceneObject* window = OpenWindow();
    ASSERT_TRUE(TapWorld({2, 0, 1}));
    ASSERT_TRUE(Frames(5));
    // The agent's destination is still the start. A tap under an open window must not even be
    // stored, or the player would set off once it closes.
    EXPECT_EQ(Agent()->destination(), glm::vec3(0.0f));
    EXPECT_FALSE(MarkerShown());

    app->world().Destroy(window);
    // Half a second with the game running again, long enough for a tap that had merely been held
    // back to show itself as movement.
    ASSERT_TRUE(Frames(30));
    EXPECT_EQ(player->transform().position(), glm::vec3(0.0f)) << "nothing was left to walk to";
    EXPECT_FALSE(MarkerShown());
    ASSERT_TRUE(TapWorld({2, 0, 1}));
    EXPECT_TRUE(Near(Agent()->destination(), {2, 0, 1})) << "after the window, taps walk again";
    EXPECT_TRUE(MarkerShown());
}

// The window stood for a second of real time while the game clock stood still.
TEST_P(TestLevelOnEachDevice, TheFirstTapAfterAWindowClosesWalks) {
    // The window stops the game clock, on which the two taps lie only about 0.1 s apart, close
    // enough for a double tap. In real time more than a second has passed, so the second tap must
    // walk at 3 and count no sprint.
    SprintCounter counter;
    ASSERT_TRUE(TapWorld({2, 0, 1}));
    ASSERT_TRUE(Wait(0.05));
    engine::SceneObject* window = OpenWindow();
    ASSERT_TRUE(Wait(1.0));
    app->world().Destroy(window);
    ASSERT_TRUE(Frames(1));
    ASSERT_TRUE(TapWorld({2, 0, 1.5}));
    EXPECT_EQ(counter.sprints, 0);
    EXPECT_EQ(Agent()->speed, 3.0f);
}

// A press on a panel of the interface, then one on the floor right beside it, 0.1 s later.
TEST_P(TestLevelOnEachDevice, ATapOnTheInterfaceIsNotTheFirstHalfOfADoubleTapOnTheFloor) {
    const glm::vec2 floor = ScreenPointOf({2, 0, 1});
    engine::SceneObject* panel =
        app->world().CreateObject("Panel", app->world().FindByPath("LevelCanvas", false)[0]);
    panel->SetLayer(5);
    auto* rect = panel->AddComponent<engine::RectTransform>();
    rect->anchorMin = rect->anchorMax = rect->pivot = {0, 0};
    // The panel reaches from 60 to 20 pixels left of the floor point. The first tap, 40 to the
    // left, hits its middle; the second, 15 to the left, lies 5 pixels beyond its edge, so it is
    // on the floor though only 25 pixels from the first.
    rect->anchoredPosition = floor - glm::vec2(60, 10);
    rect->sizeDelta = {40, 20};
    panel->AddComponent<engine::Image>();
    SprintCounter counter;

    ASSERT_TRUE(Tap(floor - glm::vec2(40, 0)));
    EXPECT_EQ(Agent()->destination(), glm::vec3(0.0f)) << "the tap went to the panel";
    ASSERT_TRUE(Wait(0.1 - 2 * options.frameTime));
    ASSERT_TRUE(Tap(floor - glm::vec2(15, 0)));  // within the touch slop of the first tap
    EXPECT_EQ(counter.sprints, 0);
    // Walking speed proves that the second tap did reach the floor, and reached it as a single
    // one.
    EXPECT_EQ(Agent()->speed, 3.0f);
}

TEST_F(TestLevel, ASingleTapWhileRunningBlendsDownToWalkingAndADoubleTapDuringTheBlendRunsAgain) {
    SprintCounter counter;
    ASSERT_TRUE(DoubleTapWorld({0, 0, -5.5}));
    EXPECT_EQ(counter.sprints, 1);
    EXPECT_EQ(Agent()->speed, 6.0f);
    // Longer than the double click limit, so the next tap counts as single, and short enough that
    // the player is still running: 0.4 s at 6 is 2.4 of the 5.5 units.
    ASSERT_TRUE(Wait(0.4));
    ASSERT_TRUE(TapWorld({0, 0, 5.5}));
    // The speed comes down from 6 towards 3 bit by bit. It is read right after the tap, and again
    // half a second later, when it must be lower but not yet at walking speed.
    const float blendStart = Agent()->speed;
    EXPECT_LT(blendStart, 6.0f);
    EXPECT_GT(blendStart, 5.5f) << "a blend, not a jump";
    ASSERT_TRUE(Wait(0.5));
    const float halfway = Agent()->speed;
    EXPECT_LT(halfway, blendStart);
    EXPECT_GT(halfway, 3.0f);
    ASSERT_TRUE(DoubleTapWorld({0, 0, 5.5}));
    EXPECT_EQ(counter.sprints, 2);
    EXPECT_EQ(Agent()->speed, 6.0f) << "running cuts the blend short";
    // Long enough for a blend still at work to pull the speed down again.
    ASSERT_TRUE(Wait(0.5));
    EXPECT_EQ(Agent()->speed, 6.0f) << "and the blend does not come back";
    ASSERT_TRUE(Wait(2.0));
    EXPECT_TRUE(Near(player->transform().position(), {0, 0, 5.5}));
    EXPECT_EQ(Agent()->speed, 0.0f);
}

// What a tap does depends on what is left switched on. Without walking a single tap does nothing
// and a double tap runs; without running a double tap falls back to walking at 3 and counts no
// sprint.
TEST_F(TestLevel, WithWalkingOrRunningSwitchedOffTheOtherTapStillActs) {
    struct Case {
        const char* off;
        bool doubleTap;
        glm::vec3 expectedDestination;
        float expectedSpeed;
        int expectedSprints;
    };
    auto& events = EventAggregator::TutorialEvents;
    for (const Case c :
         {Case{"walking", false, {0, 0, 0}, 0.0f, 0}, Case{"walking", true, {2, 0, 1}, 6.0f, 1},
          Case{"running", true, {2, 0, 1}, 3.0f, 0}}) {
        // One flag sets both abilities, so exactly one of them is off in each case and the case
        // before leaves nothing behind.
        const bool walkingOff = std::string(c.off) == "walking";
        events.OnPlayerWalkingSet.Raise(!walkingOff);
        events.OnPlayerRunningSet.Raise(walkingOff);
        // New for each case, so the count starts at 0.
        SprintCounter counter;
        if (c.doubleTap) {
            ASSERT_TRUE(DoubleTapWorld({2, 0, 1}));
        } else {
            ASSERT_TRUE(TapWorld({2, 0, 1}));
        }
        const std::string what = std::string(c.off) + " off, " + (c.doubleTap ? "double tap" : "tap");
        EXPECT_TRUE(Near(Agent()->destination(), c.expectedDestination)) << what;
        EXPECT_EQ(Agent()->speed, c.expectedSpeed) << what;
        EXPECT_EQ(counter.sprints, c.expectedSprints) << what;
        // Back to the start, and long enough after the last tap, for the next case.
        Agent()->Warp(glm::vec3(0.0f));
        // The last two cases expect the same destination. Without putting it back to the start,
        // the third would find the second's value there and pass even if its tap did nothing. The
        // wait is longer than the double click limit, so the next tap stands alone.
        Agent()->SetDestination(glm::vec3(0.0f));
        ASSERT_TRUE(Wait(0.5));
    }
}

namespace {

// A camera rig copied in from a template built here, under the level's screen.
engine::SceneObject* AddRig(engine::World& world, const char* json) {
    const engine::Template rig = test::TemplateFromText("tests/Rig", json);
    return engine::Instantiate(world, rig, world.FindByPath("Lvl_999A", false)[0]);
}

}  // namespace

// A rig with an attached object follows that object, and the level's own rig follows the player.
// Both are moved in the same frame to different places, so a rig that follows the wrong one is
// caught.
TEST_F(TestLevel, TheCameraFollowsThePlayerOrTheObjectItWasGiven) {
    engine::SceneObject* levelRig = app->world().FindByPath("CameraRig", false)[0];
    engine::SceneObject* authored = AddRig(app->world(), R"({ "name": "Authored", "children": [
        { "name": "Rig", "components": [ { "type": "CameraBehaviour", "_attachedObject": { "ref": "Marker" } } ] },
        { "name": "Marker", "position": [4, 0, 3] } ] })");
    engine::SceneObject* rig = authored->FindChild("Rig");
    engine::SceneObject* marker = authored->FindChild("Marker");
    // Read before any frame has run: the rig is put on its object while it is being created and
    // does not begin at the origin.
    EXPECT_EQ(rig->transform().position(), glm::vec3(4, 0, 3)) << "placed on its object when created";

    player->transform().SetPosition({1, 0, -2});
    marker->transform().SetPosition({-3, 0, 2});
    // A single frame has to be enough, and the positions are compared exactly: the rig jumps to
    // its target and does not glide after it.
    ASSERT_TRUE(Frames(1));
    EXPECT_EQ(levelRig->transform().position(), glm::vec3(1, 0, -2));
    EXPECT_EQ(rig->transform().position(), glm::vec3(-3, 0, 2)) << "never the player";
}

TEST_F(TestLevel, TheProjectionScaleIsThePixelScaleOnlyWhileTheStylizerPixelates) {
    struct Case {
        const char* what;
        bool stylizer;
        bool enabled;
        bool pixelate;
        float expected;
    };
    for (const Case c :
         {Case{"no stylizer", false, true, true, 1.0f}, Case{"pixelating", true, true, true, 0.5f},
          Case{"disabled", true, false, true, 1.0f}, Case{"pixelation off", true, true, false, 1.0f}}) {
        // A value that none of the cases expects, so even the plain 1.0 must have been written by
        // the new camera and not left over.
        Main::Definitions()->CameraProjectionScaleDefinition = 0.25f;  // left by an earlier camera
        engine::SceneObject* rig = app->world().CreateObject("Rig");
        // The stylizer sits on a child and is fully set up before the behaviour is added, because
        // the scale is read right after that, with no frame between. Without a stylizer the other
        // two flags of the case are not used.
        if (c.stylizer) {
            auto* stylizer = app->world().CreateObject("Lens", rig)->AddComponent<engine::Stylizer>();
            stylizer->pixelate = c.pixelate;
            stylizer->pixelScale = 0.5f;
            stylizer->SetEnabled(c.enabled);
        }
        rig->AddComponent<CameraBehaviour>();
        EXPECT_EQ(Main::Definitions()->CameraProjectionScaleDefinition, c.expected) << c.what;
        // The rig has to be gone before the next case builds its own; the frame carries out the
        // removal.
        app->world().Destroy(rig);
        ASSERT_TRUE(Frames(1));
    }
}
