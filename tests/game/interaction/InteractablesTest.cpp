/*
 * Drives the range detector in a bare physics world and records the range events it raises, then
 * checks that an accepted decision finishes the screen for the matching point alone. The fixture
 * places a character and a wall out of reach, and the tests move them by setting positions. A move
 * counts once the world has stepped, so each one is followed by a step before the recorder is
 * read. Reading also empties the recorder, so every expectation covers just the events since the
 * previous read. The last test needs no physics: it builds two points from JSON text and raises
 * the accept event by hand.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/SceneLoader.h"
#include "engine/object/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/core/EventAggregator.h"
#include "game/core/PhysicsLayerIndex.h"
#include "game/interaction/InteractableDetectorBehaviour.h"
#include "game/story/NextLevelTriggerBehaviour.h"
#include "tests/support/JsonProbe.h"

using namespace yandrel;

namespace {

// Every range event as "in NAME" or "out NAME".
class RangeRecorder : public engine::Object {
public:
    // The events are static and shared by all tests, so each subscription made here is paired with
    // an unsubscription of the same method and instance in the destructor.
    RangeRecorder() {
        EventAggregator::OnInteractableInRange.Subscribe<&RangeRecorder::In>(this);
        EventAggregator::OnInteractableOutOfRange.Subscribe<&RangeRecorder::Out>(this);
    }
    ~RangeRecorder() {
        EventAggregator::OnInteractableInRange.Unsubscribe<&RangeRecorder::In>(this);
        EventAggregator::OnInteractableOutOfRange.Unsubscribe<&RangeRecorder::Out>(this);
    }
    // What was heard since the last call.
    std::vector<std::string> Take() { return std::exchange(heard, {}); }

private:
    void In(engine::SceneObject& o) { heard.push_back("in " + o.name()); }
    void Out(engine::SceneObject& o) { heard.push_back("out " + o.name()); }
    std::vector<std::string> heard;
};

// The player's detector (a body with a trigger sphere of radius 1.5), a character on the
// interactable layer and a wall on another layer, both first out of reach.
class DetectorTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::InstallPhysics(world);
        player = world.CreateObject("Player");
        player->SetLayer(2);
        player->AddComponent<engine::Rigidbody>();
        auto* sphere = player->AddComponent<engine::SphereCollider>();
        sphere->radius = 1.5f;
        sphere->isTrigger = true;
        detector = player->AddComponent<InteractableDetectorBehaviour>();
        character = world.CreateObject("Character");
        character->SetLayer(ToInt(PhysicsLayerIndex::Interactable));
        character->AddComponent<engine::BoxCollider>();
        // The character and the wall start on opposite sides, 10 units out against a sphere radius
        // of 1.5, so each can be brought in without touching the other.
        character->transform().SetPosition({10, 0, 0});
        wall = world.CreateObject("Wall");
        wall->SetLayer(8);
        wall->AddComponent<engine::BoxCollider>();
        wall->transform().SetPosition({-10, 0, 0});
        // Settles the starting positions, so that anything wrongly reported at the start is
        // already recorded when a test begins.
        Step();
    }
    void Step() { world.Step(1.0 / 60.0); }

    engine::World world;
    // The world creates these objects and the fixture never deletes them.
    engine::SceneObject* player = nullptr;
    engine::SceneObject* character = nullptr;
    engine::SceneObject* wall = nullptr;
    InteractableDetectorBehaviour* detector = nullptr;
    // Constructed before SetUp runs, so it also hears the first step. Declared after the world, it
    // is destroyed first and has unsubscribed by the time the world goes.
    RangeRecorder recorder;
};

}  // namespace

TEST_F(DetectorTest, InteractablesComingNearAndGoingAwayAreReportedOthersAreNot) {
    EXPECT_TRUE(recorder.Take().empty());
    character->transform().SetPosition({1, 0, 0});
    // The wall comes as near as the character, 1 unit from the centre, so its layer is what keeps
    // it out of the events.
    wall->transform().SetPosition({-1, 0, 0});
    Step();
    EXPECT_EQ(recorder.Take(), std::vector<std::string>{"in Character"});
    character->transform().SetPosition({10, 0, 0});
    wall->transform().SetPosition({-10, 0, 0});
    Step();
    EXPECT_EQ(recorder.Take(), std::vector<std::string>{"out Character"});
}

TEST_F(DetectorTest, SwitchedOffEveryInteractableInRangeLeavesAndSwitchedOnItEntersOnceMore) {
    character->transform().SetPosition({1, 0, 0});
    Step();
    EXPECT_EQ(recorder.Take(), std::vector<std::string>{"in Character"});

    detector->SetEnabled(false);
    // No step lies between switching off and this read, so the leave event has to be raised within
    // SetEnabled itself.
    EXPECT_EQ(recorder.Take(), std::vector<std::string>{"out Character"}) << "at once, as it goes off";
    Step();
    EXPECT_TRUE(recorder.Take().empty()) << "the volume is off: nothing comes near";

    detector->SetEnabled(true);
    Step();
    // The character never moved while the detector was off. The second step shows that staying in
    // range does not repeat the enter event.
    Step();
    EXPECT_EQ(recorder.Take(), std::vector<std::string>{"in Character"});
    character->transform().SetPosition({10, 0, 0});
    Step();
    EXPECT_EQ(recorder.Take(), std::vector<std::string>{"out Character"});

    // The character is at 10 and its leave was already reported, so switching off has nothing left
    // to report.
    detector->SetEnabled(false);
    detector->SetEnabled(true);
    Step();
    EXPECT_TRUE(recorder.Take().empty()) << "nothing was in range to leave or to come back";
}

// Two decision points in one level: accepting a decision acts only on the point that offers it.
TEST(NextLevelTriggerBehaviour, OnlyThePointOfTheAcceptedDecisionFinishesTheScreen) {
    engine::World world;
    const engine::Template points = test::TemplateFromText("tests/Points", R"({
        "name": "Level", "children": [
          { "name": "First", "components": [ { "type": "DecisionNodeBehaviour", "_id": "dec_001" },
                                              { "type": "NextLevelTriggerBehaviour" } ] },
          { "name": "Second", "components": [ { "type": "DecisionNodeBehaviour", "_id": "dec_002" },
                                               { "type": "NextLevelTriggerBehaviour" } ] } ] })");
    ASSERT_NE(engine::Instantiate(world, points), nullptr);
    // Lets the new components start before any decision is raised.
    world.Step(1.0 / 60.0);

    struct Finished : engine::Object {
        int count = 0;
        void OnScreenFinished() { ++count; }
    } finished;
    EventAggregator::OnScreenFinished.Subscribe<&Finished::OnScreenFinished>(&finished);
    // With both points listening, a trigger that ignored the id would give 2 for dec_002 and 1 or
    // more for dec_003. The expected counts are 1 and 0.
    for (const auto& [accepted, expected] :
         std::vector<std::pair<std::string, int>>{{"dec_002", 1}, {"dec_001", 1}, {"dec_003", 0}}) {
        finished.count = 0;
        EventAggregator::OnDecisionAccept.Raise(accepted);
        EXPECT_EQ(finished.count, expected) << accepted;
    }
    // The event outlives this local listener, so the handler has to go before the test returns.
    EventAggregator::OnScreenFinished.Unsubscribe<&Finished::OnScreenFinished>(&finished);
}
