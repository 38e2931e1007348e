#include <gtest/gtest.h>

#include <filesystem>

#include "app/GameApp.h"
#include "engine/base/Log.h"
#include "engine/object/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "game/core/EventAggregator.h"
#include "game/interaction/InteractableDetectorBehaviour.h"
#include "game/player/ColliderScalerBehaviour.h"
#include "game/player/GameplayControlsTriggerBehaviour.h"
#include "game/player/PlayerBehaviour.h"
#include "game/player/PlayerComponentManagerBehaviour.h"
#include "game/player/PlayerPathfindingBehaviour.h"
#include "game/player/PlayerRunningStateBehaviour.h"
#include "game/player/PlayerWalkingStateBehaviour.h"

using namespace yandrel;

namespace {

// The real game started on the test level, headless.
class TestLevel : public ::testing::Test {
protected:
    void SetUp() override {
        dataDir = std::filesystem::temp_directory_path() / ("yandrel-controls-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dataDir);
        options.dataDir = dataDir.string();
        options.headless = true;
        options.seed = 1;
        options.level = "Lvl_999A";
        options.logLevel = engine::LogLevel::Error;
        app = std::make_unique<app::GameApp>(options);
        ASSERT_TRUE(app->Boot(app::MakeHeadlessPlatform(options)));
        for (int i = 0; i < 3; ++i) ASSERT_TRUE(app->Frame());
        player = app->world().FindFirst<PlayerBehaviour>(true);
        ASSERT_NE(player, nullptr);
    }
    void TearDown() override {
        app.reset();
        engine::Time::SetTimeScale(1.0f);
        std::filesystem::remove_all(dataDir);
    }
    template <class T>
    T* On() const { return player->object().GetComponent<T>(); }

    std::filesystem::path dataDir;
    app::CommandLine options;
    std::unique_ptr<app::GameApp> app;
    PlayerBehaviour* player = nullptr;
};

}  // namespace

TEST_F(TestLevel, AWindowWithTheTriggerFreezesThePlayerAndTheClockUntilItCloses) {
    engine::SceneObject* window = app->world().CreateObject("Window");
    window->AddComponent<GameplayControlsTriggerBehaviour>();
    EXPECT_FALSE(player->enabled());
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    const double before = engine::Time::GameTime();
    ASSERT_TRUE(app->Frame());
    EXPECT_EQ(engine::Time::GameTime(), before) << "the game clock stands still";
    EXPECT_TRUE(On<PlayerPathfindingBehaviour>()->enabled()) << "only the state selection stops";

    app->world().Destroy(window);
    ASSERT_TRUE(app->Frame());
    EXPECT_TRUE(player->enabled());
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);

    EventAggregator::OnWindowPopupHide.Raise();  // not counted: unlocking again is harmless
    EXPECT_TRUE(player->enabled());
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
}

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
    agent->SetDestination({3, 0, 2});
    agent->speed = 3.0f;  // what the walking state would apply
    for (int i = 0; i < 20; ++i) ASSERT_TRUE(app->Frame());
    EventAggregator::TutorialEvents.OnPlayerPathfindingSet.Raise(false);
    const glm::vec3 stoppedAt = agent->destination();
    EXPECT_LT(glm::length(stoppedAt - glm::vec3(3, 0, 2)), 3.0f);
    EXPECT_GT(glm::length(stoppedAt - glm::vec3(3, 0, 2)), 0.5f);
    for (int i = 0; i < 30; ++i) ASSERT_TRUE(app->Frame());
    EXPECT_LT(glm::length(player->transform().position() - stoppedAt), 0.3f);
    EXPECT_EQ(agent->speed, 0.0f) << "the state selection switches to idle";
}

namespace {

struct ScalingCase {
    float orthographicSize;
    float ownBoxFactor;    // the scaler's own box: scaled twice
    float childBoxFactor;  // a box on a descendant
    glm::vec3 capsuleScale;
    float capsuleRadiusFactor;
};

}  // namespace

TEST(ColliderScalerBehaviour, EnlargesBoxesAndCapsulesByTheCameraSizeAboveTheReference) {
    for (const ScalingCase c : {ScalingCase{5.0f, 1.0f, 1.0f, {1, 1, 1}, 1.0f},
                                ScalingCase{5.5f, 1.04f * 1.04f, 1.04f, {1, 1, 1}, 0.5f},
                                ScalingCase{6.0f, 1.1664f, 1.08f, {1, 1, 1}, 1.0f},
                                ScalingCase{15.0f, 1.8f * 1.8f, 1.8f, {2, 3, 4}, 20.0f}}) {
        engine::World world;
        auto* camera = world.CreateObject("Camera")->AddComponent<engine::Camera>();
        camera->isMain = true;
        camera->orthographicSize = c.orthographicSize;
        camera->SetEnabled(false);
        camera->SetEnabled(true);
        engine::SceneObject* target = world.CreateObject("Target");
        auto* ownBox = target->AddComponent<engine::BoxCollider>();
        auto* childBox = world.CreateObject("Child", target)->AddComponent<engine::BoxCollider>();
        engine::SceneObject* capsuleObject = world.CreateObject("Capsule", target);
        capsuleObject->transform().SetLocalScale(c.capsuleScale);
        auto* capsule = capsuleObject->AddComponent<engine::CapsuleCollider>();
        target->AddComponent<ColliderScalerBehaviour>();
        world.Step(1.0 / 60.0);

        const std::string size = "orthographic size " + std::to_string(c.orthographicSize);
        EXPECT_NEAR(ownBox->size.x, c.ownBoxFactor, 1e-5) << size;
        EXPECT_NEAR(ownBox->size.z, c.ownBoxFactor, 1e-5) << size;
        EXPECT_NEAR(childBox->size.y, c.childBoxFactor, 1e-5) << size;
        EXPECT_EQ(ownBox->center, glm::vec3(0.0f)) << size;
        EXPECT_NEAR(capsule->radius, 0.5f * c.capsuleRadiusFactor, 1e-5) << size;
        EXPECT_EQ(capsule->height, 2.0f) << size;
    }
}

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
    engine::Log::ClearRecord();
    world.Step(1.0 / 60.0);
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "ScaleUp(): Missing implementation for collider type"));
    EXPECT_NEAR(box->size.x, 1.08f, 1e-5) << "scaled before the sphere";
    EXPECT_EQ(after->size.x, 1.0f) << "left as it was";
}
