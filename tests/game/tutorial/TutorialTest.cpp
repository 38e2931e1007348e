/*
 * Drives the tutorial from its first tap to its last step, with small scenes written as JSON and a
 * recorder that turns the tutorial events into lines. A window activates its steps one by one,
 * each waiting for the action that is its goal. The elements in the level listen for the step that
 * begins and report the action back, and both directions run through the global EventAggregator.
 * Window and elements are therefore tested apart, each with the other side's events raised by
 * hand. Hints and the starting tap also need a camera, and the last two tests a laid-out interface
 * as well.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/content/SceneLoader.h"
#include "engine/content/Template.h"
#include "engine/object/World.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "game/core/Definitions.h"
#include "game/core/EventAggregator.h"
#include "game/core/Main.h"
#include "game/player/InputFilterBehaviour.h"
#include "game/tutorial/TutorialAction.h"
#include "game/tutorial/TutorialWindowBehaviour.h"
#include "tests/PresentationFixture.h"
#include "tests/support/JsonProbe.h"

using namespace yandrel;

namespace {

// Every tutorial event as one line ("loaded", "begin InteractWithNpc", "walking false", ...).
class TutorialRecorder : public engine::Object {
public:
    // Subscribes to both kinds of events, the step's progress and the player's abilities, so that
    // their order relative to each other can be checked in one list.
    TutorialRecorder() {
        auto& e = EventAggregator::TutorialEvents;
        e.OnTutorialStepLoaded.Subscribe<&TutorialRecorder::Loaded>(this);
        e.OnTutorialStepBegin.Subscribe<&TutorialRecorder::Begin>(this);
        e.OnTutorialActionDone.Subscribe<&TutorialRecorder::Done>(this);
        e.OnTutorialStepCompleted.Subscribe<&TutorialRecorder::Completed>(this);
        e.OnAllTutorialStepsCompleted.Subscribe<&TutorialRecorder::All>(this);
        e.OnPlayerWalkingSet.Subscribe<&TutorialRecorder::Walking>(this);
        e.OnPlayerRunningSet.Subscribe<&TutorialRecorder::Running>(this);
        e.OnPlayerPathfindingSet.Subscribe<&TutorialRecorder::Pathfinding>(this);
        e.OnPlayerInteractableDetectionSet.Subscribe<&TutorialRecorder::Detection>(this);
    }
    // The events are global and outlive the recorder. Every subscription of the constructor needs
    // its counterpart here, or a later test would raise an event into a destroyed object.
    ~TutorialRecorder() {
        auto& e = EventAggregator::TutorialEvents;
        e.OnTutorialStepLoaded.Unsubscribe<&TutorialRecorder::Loaded>(this);
        e.OnTutorialStepBegin.Unsubscribe<&TutorialRecorder::Begin>(this);
        e.OnTutorialActionDone.Unsubscribe<&TutorialRecorder::Done>(this);
        e.OnTutorialStepCompleted.Unsubscribe<&TutorialRecorder::Completed>(this);
        e.OnAllTutorialStepsCompleted.Unsubscribe<&TutorialRecorder::All>(this);
        e.OnPlayerWalkingSet.Unsubscribe<&TutorialRecorder::Walking>(this);
        e.OnPlayerRunningSet.Unsubscribe<&TutorialRecorder::Running>(this);
        e.OnPlayerPathfindingSet.Unsubscribe<&TutorialRecorder::Pathfinding>(this);
        e.OnPlayerInteractableDetectionSet.Unsubscribe<&TutorialRecorder::Detection>(this);
    }
    // Hands over the lines and leaves the list empty, so each expectation covers just what was
    // raised since the previous call.
    std::vector<std::string> Take() { return std::exchange(heard, {}); }

private:
    void Loaded() { heard.push_back("loaded"); }
    void Begin(TutorialAction a) { heard.push_back(std::string("begin ") + TutorialActionName(a)); }
    void Done(TutorialAction a) { heard.push_back(std::string("done ") + TutorialActionName(a)); }
    void Completed() { heard.push_back("completed"); }
    void All() { heard.push_back("all completed"); }
    // The ability handlers write the flag as a word: a raise with false is heard as "walking off".
    void Walking(bool on) { heard.push_back(std::string("walking ") + (on ? "on" : "off")); }
    void Running(bool on) { heard.push_back(std::string("running ") + (on ? "on" : "off")); }
    void Pathfinding(bool on) { heard.push_back(std::string("pathfinding ") + (on ? "on" : "off")); }
    void Detection(bool on) { heard.push_back(std::string("detection ") + (on ? "on" : "off")); }
    std::vector<std::string> heard;
};

// The recorder listens to this event too, so each raise leaves a "done ..." line even when no step
// reacts to it.
void RaiseDone(TutorialAction action) { EventAggregator::TutorialEvents.OnTutorialActionDone.Raise(action); }

engine::SceneObject* Make(engine::World& world, const char* json) {
    const engine::Template tpl = yandrel::test::TemplateFromText("tests/Tutorial", json);
    return engine::Instantiate(world, tpl);
}

// Holds an empty world and a recorder that already listens before a scene is built, so the events
// of a scene's first frame are on record.
class TutorialWorld : public ::testing::Test {
protected:
    // The log record is shared by the tests of the process. A message left by an earlier test
    // could satisfy a Contains() check here, or break one that expects the message to be absent.
    void SetUp() override { engine::Log::ClearRecord(); }
    void Step() { world.Step(1.0 / 60.0); }
    // Finds inactive objects too, which the checks on finished or waiting steps rely on. If the
    // path matches no object or several, the test is marked as failed but goes on with a
    // placeholder, so callers can use the result without a null check.
    engine::SceneObject* At(const char* path) {
        const auto found = world.FindByPath(path, true);
        if (found.size() == 1) return found[0];
        ADD_FAILURE() << path << ": " << found.size() << " object(s)";
        static engine::SceneObject nothing("nothing");
        return &nothing;
    }
    // Members are destroyed in reverse order: the recorder unsubscribes first, and what the world
    // does while it is torn down is no longer heard.
    engine::World world;
    TutorialRecorder recorder;
};

// A window of three steps in the hierarchy (one nested in a group), a fourth step that is
// inactive when the window starts, and a step with two entries for walking and one left at
// its default.
const char* kWindow = R"({
  "name": "Window", "active": false, "components": [ { "type": "TutorialWindowBehaviour" } ],
  "children": [
    { "name": "Talk", "components": [
        { "type": "TutorialStepBeginBehaviour", "_stepGoal": "InteractWithNpc", "_playerComponentPreconditions": [
            { "PlayerComponent": "Walking", "ComponentState": "Disabled" },
            { "ComponentState": "Enabled" },
            { "PlayerComponent": "Walking", "ComponentState": "Enabled" } ] },
        { "type": "TutorialEventHandlingProviderBehaviour" } ] },
    { "name": "Left", "active": false, "components": [
        { "type": "TutorialStepBeginBehaviour", "_stepGoal": "WalkingNearbyWindow" },
        { "type": "TutorialEventHandlingProviderBehaviour" } ] },
    { "name": "Group", "children": [
      { "name": "Run", "components": [
          { "type": "TutorialStepBeginBehaviour", "_stepGoal": "TriggerRunning", "_playerComponentPreconditions": [
              { "PlayerComponent": "Running", "ComponentState": "Enabled" },
              { "PlayerComponent": "Pathfinding", "ComponentState": "Enabled" } ] },
          { "type": "TutorialEventHandlingProviderBehaviour" } ] } ] },
    { "name": "Decide", "components": [
        { "type": "TutorialStepBeginBehaviour", "_stepGoal": "InteractWithDecision", "_playerComponentPreconditions": [
            { "PlayerComponent": "InteractableDetection", "ComponentState": "Disabled" } ] },
        { "type": "TutorialEventHandlingProviderBehaviour" } ] } ] })";

}  // namespace

TEST_F(TutorialWorld, StepsRunOneAtATimeInHierarchyOrderAndTheTutorialEndsOnceAfterTheLast) {
    engine::SceneObject* window = Make(world, kWindow);
    ASSERT_NE(window, nullptr);
    Step();
    EXPECT_TRUE(recorder.Take().empty()) << "an inactive window starts nothing";

    // The window is authored inactive, so this switch is what starts the tutorial. The next frame
    // loads the first step, applies its preconditions in the order of the list and announces its
    // goal last.
    window->SetActive(true);
    Step();
    // The later entry for walking wins; the entry left at 0 names no ability.
    EXPECT_EQ(recorder.Take(), (std::vector<std::string>{"loaded", "walking off", "walking on", "begin InteractWithNpc"}));
    EXPECT_TRUE(engine::Log::Contains(
        engine::LogLevel::Error,
        "TutorialStepBeginBehaviour.ApplyToPlayerComponent(): Missing implementation for 0 in PlayerComponent"));
    // All three were authored active. The window itself has switched off the steps that have to
    // wait their turn.
    EXPECT_TRUE(At("Talk")->activeSelf());
    EXPECT_FALSE(At("Group/Run")->activeSelf());
    EXPECT_FALSE(At("Decide")->activeSelf());

    // Another action than the active step's goal changes nothing and is not remembered.
    RaiseDone(TutorialAction::TriggerRunning);
    EXPECT_EQ(recorder.Take(), std::vector<std::string>{"done TriggerRunning"});
    EXPECT_TRUE(At("Talk")->activeSelf());

    // The whole hand-over happens inside the raise.
    RaiseDone(TutorialAction::InteractWithNpc);
    // No frame is stepped between the raise and these checks. The order matters to listeners: the
    // old step is completed before the next one is loaded, and the next step's abilities are set
    // before its goal is announced.
    EXPECT_EQ(recorder.Take(), (std::vector<std::string>{"done InteractWithNpc", "completed", "loaded", "running on",
                                                          "pathfinding on", "begin TriggerRunning"}));
    EXPECT_FALSE(At("Talk")->activeSelf());
    EXPECT_TRUE(At("Group/Run")->activeSelf());

    RaiseDone(TutorialAction::InteractWithNpc);  // its step is done: a repeat completes nothing
    RaiseDone(TutorialAction::TriggerRunning);
    // The first raise leaves nothing but its own line. The second completes the running step,
    // which also shows that the early TriggerRunning above was not counted: the step needed a
    // raise of its own while it was active.
    EXPECT_EQ(recorder.Take(), (std::vector<std::string>{"done InteractWithNpc", "done TriggerRunning", "completed",
                                                          "loaded", "detection off", "begin InteractWithDecision"}));

    RaiseDone(TutorialAction::InteractWithDecision);
    // After the last step, "all completed" takes the place of a further "loaded".
    EXPECT_EQ(recorder.Take(),
              (std::vector<std::string>{"done InteractWithDecision", "completed", "all completed"}));
    EXPECT_FALSE(At("Decide")->activeSelf());
    EXPECT_FALSE(At("Left")->activeSelf()) << "inactive at the start: never part of the tutorial";

    RaiseDone(TutorialAction::WalkingNearbyWindow);
    RaiseDone(TutorialAction::InteractWithDecision);
    EXPECT_EQ(recorder.Take(), (std::vector<std::string>{"done WalkingNearbyWindow", "done InteractWithDecision"}))
        << "after the last step nothing completes or ends again";
}

TEST_F(TutorialWorld, AWindowWithoutStepsSaysSoAndNeverEnds) {
    engine::SceneObject* window =
        Make(world, R"({ "name": "Window", "components": [ { "type": "TutorialWindowBehaviour" } ] })");
    ASSERT_NE(window, nullptr);
    Step();
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "has no tutorial step to start"));
    // The end is announced only when a last step completes. With no step there is none to
    // complete, so the raise is heard by the recorder alone and no "all completed" follows.
    RaiseDone(TutorialAction::WalkingNearbyWindow);
    EXPECT_EQ(recorder.Take(), std::vector<std::string>{"done WalkingNearbyWindow"});
}

// A level with both kinds of clickable key elements, a spawner for the running area and a body.
const char* kLevel = R"({
  "name": "Level", "children": [
    { "name": "Npc", "components": [
        { "type": "TutorialDialogueBehaviour", "_actionToAchieve": "InteractWithNpc" },
        { "type": "InputFilterBehaviour" }, { "type": "TutorialClickableSetupBehaviour" } ] },
    { "name": "Signpost", "components": [
        { "type": "TutorialDecisionBehaviour", "_actionToAchieve": "InteractWithDecision" },
        { "type": "InputFilterBehaviour", "enabled": false }, { "type": "TutorialClickableSetupBehaviour" } ] },
    { "name": "Spawner", "position": [3, 0, 1], "components": [
        { "type": "TutorialElementSpawnerBehaviour", "_actionToAchieve": "TriggerRunning",
          "_tutorialElementToSpawn": "templates/TutorialRunArea" } ] } ] })";

// Tests the elements of a level without a tutorial window. A failed assertion in SetUp() keeps the
// test body from running, so the tests can count on the level being there.
class KeyElements : public TutorialWorld {
protected:
    void SetUp() override {
        TutorialWorld::SetUp();
        engine::InstallPhysics(world);
        ASSERT_NE(Make(world, kLevel), nullptr);
        Step();
    }
    // An element counts as armed while its input filter is enabled. Use it only with paths of
    // objects that carry an InputFilterBehaviour, since the component is used without a null
    // check.
    bool Armed(const char* path) { return At(path)->GetComponent<InputFilterBehaviour>()->enabled(); }
    // Plays the part of the window: the elements learn of a step through this event alone, so no
    // step object is needed.
    void Begin(TutorialAction goal) { EventAggregator::TutorialEvents.OnTutorialStepBegin.Raise(goal); }
};

TEST_F(KeyElements, AStepArmsOnlyTheElementsOfItsGoalAndTheirEventDisarmsAndReportsThem) {
    // The two elements start from opposite settings: the filter of the Npc is authored enabled,
    // that of the Signpost disabled. Both have to be off after the first frame.
    EXPECT_FALSE(Armed("Npc")) << "switched off when created, before any step";
    EXPECT_FALSE(Armed("Signpost"));

    Begin(TutorialAction::InteractWithNpc);
    EXPECT_TRUE(Armed("Npc"));
    EXPECT_FALSE(Armed("Signpost"));

    // A decision accepted while the talk step is armed: the signpost reports its own action
    // (which that step ignores) and, being off, unmarks nothing.
    recorder.Take();
    // The accepted decision is reported although no step asked for it. Whether an action counts is
    // decided by the window, not by the element.
    EventAggregator::OnDecisionAccept.Raise("dec_001");
    EXPECT_EQ(recorder.Take(), std::vector<std::string>{"done InteractWithDecision"});
    EXPECT_TRUE(Armed("Npc"));
    EXPECT_FALSE(engine::Log::Contains(engine::LogLevel::Error, "Attempt to remove not-contained"));

    // The end of the dialogue does two things at once: it reports the action and switches the
    // filter off, without a frame in between.
    EventAggregator::OnDialogueEnded.Raise();
    EXPECT_EQ(recorder.Take(), std::vector<std::string>{"done InteractWithNpc"});
    EXPECT_FALSE(Armed("Npc"));

    // Armed again by a later step with the same goal.
    Begin(TutorialAction::InteractWithNpc);
    // Reporting once does not end the element's part: it still listens for step begins, unlike the
    // spawner in the next test, which serves a single one.
    EXPECT_TRUE(Armed("Npc"));
    Begin(TutorialAction::InteractWithDecision);
    EXPECT_TRUE(Armed("Signpost"));
}

TEST_F(KeyElements, TheSpawnerWaitsForItsGoalThenPlacesTheAreaBesideItselfWhichTheFirstBodyCompletes) {
    Begin(TutorialAction::InteractWithNpc);
    Step();
    // A spawned object carries the template's name with "(Clone)" added. The frame stepped before
    // this check gives a wrong spawn the time to show up.
    EXPECT_TRUE(world.FindByPath("TutorialRunArea(Clone)", true).empty()) << "another goal spawns nothing";

    Begin(TutorialAction::TriggerRunning);
    Begin(TutorialAction::TriggerRunning);  // the component has stopped listening
    Step();
    std::vector<engine::SceneObject*> areas = world.FindByPath("TutorialRunArea(Clone)", true);
    // Two begins were raised before the frame, so a spawner that went on listening would have left
    // two areas here.
    ASSERT_EQ(areas.size(), 1u);
    engine::SceneObject* area = areas[0];
    EXPECT_EQ(area->parent(), At("Spawner")->parent()) << "a sibling of the spawner";
    EXPECT_LT(glm::length(area->transform().position() - glm::vec3(3, 0, 1)), 1e-4f);
    // The spawner behaviour was the only component on this object, so an empty list means that it
    // has removed itself.
    EXPECT_EQ(At("Spawner")->components().size(), 0u) << "the component is gone, its object stays";

    // The body starts about 11 units away from the area and is stepped there once, so that its
    // later move is a real entry into the area. Its sphere of radius 0.2 at height 0.3 then spans
    // the heights 0.1 to 0.5 above the spawner's position.
    engine::SceneObject* body = world.CreateObject("Body");
    body->AddComponent<engine::Rigidbody>();
    body->AddComponent<engine::SphereCollider>()->radius = 0.2f;
    body->transform().SetPosition({10, 0, 10});
    Step();
    // Drops the "begin" lines that the raises above have left, so that only the entry is checked.
    recorder.Take();
    body->transform().SetPosition({3, 0.3f, 1});
    Step();
    Step();
    // One report for two frames inside: the area goes away with the first completion and cannot
    // report again.
    EXPECT_EQ(recorder.Take(), std::vector<std::string>{"done TriggerRunning"});
    EXPECT_TRUE(world.FindByPath("TutorialRunArea(Clone)", true).empty());
}

TEST_F(TutorialWorld, AHintGoesToTheScreenPointOfItsMarkerOrSaysWhichMarkerIsMissing) {
    // The in-game root publishes the configuration record with the camera projection scale.
    engine::SceneObject* root = world.CreateObject("Ingame");
    // The root stays inactive until both components are on it, so they come alive together. The
    // assertion below makes sure that Main then hands out this very record, which the scale set
    // next depends on.
    root->SetActive(false);
    root->AddComponent<Main>();
    Definitions* definitions = root->AddComponent<Definitions>();
    root->SetActive(true);
    ASSERT_EQ(Main::Definitions(), definitions);
    definitions->CameraProjectionScaleDefinition = 0.5f;  // a pixelating camera's target is half the window
    engine::SceneObject* camera = world.CreateObject("Camera");
    camera->transform().SetPosition({-6, 10, -6});
    camera->transform().SetLocalEulerAngles({45, 45, 0});
    auto* cam = camera->AddComponent<engine::Camera>();
    cam->isMain = true;
    // A hint finds its marker by name, its own name with "Spawn" added: Arrow belongs to
    // ArrowSpawn. There is no LostSpawn, so Lost is the failing case. Both scenes are built before
    // the frame is stepped, so the marker exists when the hints start.
    ASSERT_NE(Make(world, R"({ "name": "Level", "children": [ { "name": "ArrowSpawn", "position": [1, 2, 3] } ] })"),
              nullptr);
    ASSERT_NE(Make(world, R"({ "name": "Hints", "children": [
        { "name": "Arrow", "components": [ { "type": "TutorialSpawnAttacherBehaviour" } ] },
        { "name": "Lost", "position": [5, 6, 0], "components": [ { "type": "TutorialSpawnAttacherBehaviour" } ] } ] })"),
              nullptr);
    Step();
    // The camera gives points in its own smaller target, and dividing by the scale of 0.5 brings
    // them to the window: 300 becomes 600. The depth is doubled along with x and y, because the
    // comparison covers all three parts.
    const glm::vec3 expected = cam->WorldToScreenPoint({1, 2, 3}) * 2.0f;
    EXPECT_LT(glm::length(At("Arrow")->transform().position() - expected), 1e-3f);
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error,
                                      "TutorialSpawnAttacherBehaviour.Start(): Complementary spawn for Lost not found!"));
    // Exact equality is meant here: without a marker nothing may write the position.
    EXPECT_EQ(At("Lost")->transform().position(), glm::vec3(5, 6, 0)) << "where it was authored";
}

namespace {

// A world driven like the game's, with the interface, the input and the in-game root.
class TutorialPresentation : public ::test::PresentationFixture {
protected:
    // Looks down at 45 degrees from a height of 10, so the middle of the view meets the ground
    // near (1, 0, 1). The markers and colliders of the tests below are placed around that point to
    // be in view.
    engine::Camera* AddCamera() {
        engine::SceneObject* camera = world().CreateObject("Camera");
        camera->transform().SetPosition({-6, 10, -6});
        camera->transform().SetLocalEulerAngles({45, 45, 0});
        auto* cam = camera->AddComponent<engine::Camera>();
        cam->isMain = true;
        return cam;
    }
    engine::SceneObject* Add(const char* json) {
        const engine::Template tpl = yandrel::test::TemplateFromText("tests/Scene", json);
        return engine::Instantiate(world(), tpl);
    }
    // Unlike At() above, this gives null without failing the test, because a test below expects an
    // object to vanish. Null also stands for several matches, so names in these scenes have to be
    // unique.
    engine::SceneObject* Find(const char* path) {
        const auto found = world().FindByPath(path, true);
        return found.size() == 1 ? found[0] : nullptr;
    }
};

}  // namespace

// The interface layout rewrites an element's world position from its rectangle every frame;
// the hint keeps the marker's screen point through that, inside a scaled canvas and a panel
// that does not start at the screen's corner.
TEST_F(TutorialPresentation, AHintOfTheInterfaceStaysOnItsMarkersScreenPointThroughTheLayout) {
    engine::Camera* cam = AddCamera();
    // The panel is stretched over the canvas with an offset and a smaller size: with its pivot in
    // the middle, its lower left corner lies at (80, 10) in canvas units, 30 + 50 across and -20 +
    // 30 up. A hint that took the screen point for a position within its parent, or left out the
    // canvas scale, would end up elsewhere.
    ASSERT_NE(Add(R"({
      "name": "Ui", "children": [
        { "name": "MarkSpawn", "position": [1, 0, 2] },
        { "name": "Canvas", "components": [ { "type": "Canvas", "referenceResolution": [640, 360], "matchWidthOrHeight": 0.5 } ],
          "children": [
            { "name": "Panel", "components": [ { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                                                   "anchoredPosition": [30, -20], "sizeDelta": [-100, -60] } ],
              "children": [
                { "name": "Mark", "components": [
                    { "type": "RectTransform", "anchorMin": [0.2, 0.1], "anchorMax": [0.2, 0.1], "pivot": [0.5, 0],
                      "sizeDelta": [120, 30] },
                    { "type": "Image", "color": "#FFFFFF" }, { "type": "TutorialSpawnAttacherBehaviour" } ] } ] } ] } ] })"),
              nullptr);
    // More than one frame, so that the layout has run again after the hint was placed. A position
    // written only once to the transform would be overwritten by then.
    Step(3);
    const glm::vec3 screen = cam->WorldToScreenPoint({1, 0, 2});
    const auto found = world().FindByPath("Panel/Mark", false);
    ASSERT_EQ(found.size(), 1u);
    // The pivot of the mark is at its bottom centre, so this is the point that has to meet the
    // marker, not the middle of the image. Depth is left out of the comparison, as only the place
    // on the screen counts.
    const glm::vec3 placed = found[0]->transform().position();
    EXPECT_NEAR(placed.x, screen.x, 1e-2f);
    EXPECT_NEAR(placed.y, screen.y, 1e-2f);
}

// Only a tap that is not over the interface and whose ray first hits the tutorial floor shows
// the window; the begin area then goes, so no later tap starts anything again.
TEST_F(TutorialPresentation, TheTutorialBeginsOnTheFirstTapThatHitsTheTutorialFloor) {
    // The tap is resolved by a ray against colliders, so this world needs physics in addition to
    // the interface.
    engine::InstallPhysics(world());
    engine::Camera* cam = AddCamera();
    // Floor and wall differ by layer, 10 against 8, and that is what tells a valid hit from a
    // wrong one. The window has no steps of its own, since only its activation is looked at.
    ASSERT_NE(Add(R"({ "name": "Scene", "children": [
        { "name": "Ingame", "components": [ { "type": "Main" }, { "type": "Definitions" } ] },
        { "name": "Floor", "layer": 10, "components": [ { "type": "BoxCollider", "size": [10, 0.2, 10] } ] },
        { "name": "Wall", "layer": 8, "position": [3, 0, 0], "components": [ { "type": "BoxCollider", "size": [1, 1, 1] } ] },
        { "name": "Canvas", "components": [ { "type": "Canvas", "referenceResolution": [1280, 720] } ], "children": [
          { "name": "Button", "layer": 5, "components": [
              { "type": "RectTransform", "sizeDelta": [200, 200] },
              { "type": "Image" } ] } ] },
        { "name": "Begin", "components": [ { "type": "TutorialBeginBehaviour",
                                             "_tutorialWindow": { "ref": "Window", "component": "TutorialWindowBehaviour" } } ] },
        { "name": "Window", "active": false, "components": [ { "type": "TutorialWindowBehaviour" } ] } ] })"),
              nullptr);
    Step(2);
    const auto screen = [&](glm::vec3 p) { return glm::vec2(cam->WorldToScreenPoint(p)); };
    // Each tap fails for a different reason. The wall reaches up to 0.5 and the floor to 0.1, so
    // the ray aimed at the wall's top face meets the wall first even where the floor lies behind
    // it.
    const std::vector<std::pair<const char*, glm::vec2>> misses = {
        {"over the interface, the floor behind it", {640, 360}},
        {"the wall, on another layer", screen({3, 0.5f, 0})},
        {"nothing at all", {640, 715}},  // the sky beyond the floor's far edge
    };
    for (const auto& [what, at] : misses) {
        Run(0.5);  // no click is the second half of a double click
        Click(at);
        Step();
        EXPECT_FALSE(Find("Window")->activeSelf()) << what;
        // A missed tap must leave the begin area in place, as the next round needs it. Without it,
        // the remaining misses would pass for the wrong reason, so the test stops here.
        ASSERT_NE(Find("Begin"), nullptr) << what;
    }
    Run(0.5);
    // The point lies on the top face of the floor, which is 0.2 thick and centred at height 0, and
    // well away from the wall, which starts at x = 2.5.
    Click(screen({-2, 0.1f, 2}));
    Step();
    EXPECT_TRUE(Find("Window")->activeSelf());
    EXPECT_EQ(Find("Begin"), nullptr);
}
