#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/object/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

using namespace engine;

namespace {

// Records trigger events as "<receiver> enter <other collider's object>".
class TriggerLog : public Component {
public:
    explicit TriggerLog(std::vector<std::string>& log) : log_(log) {}
    std::function<void(Collider&)> onEnter;

protected:
    void OnTriggerEnter(Collider& other) override {
        log_.push_back(object().name() + " enter " + other.object().name());
        if (onEnter) onEnter(other);
    }
    void OnTriggerExit(Collider& other) override {
        log_.push_back(object().name() + " exit " + other.object().name());
    }

private:
    std::vector<std::string>& log_;
};

using Log = std::vector<std::string>;

class TriggerTest : public ::testing::Test {
protected:
    // The player: a body with a solid capsule and a trigger sphere of radius 1.
    SceneObject* Player(glm::vec3 at) {
        SceneObject* o = world.CreateObject("Player");
        o->transform().SetLocalPosition(at);
        o->AddComponent<Rigidbody>();
        o->AddComponent<CapsuleCollider>();
        o->AddComponent<SphereCollider>()->radius = 1.0f;
        o->GetComponent<SphereCollider>()->isTrigger = true;
        o->AddComponent<TriggerLog>(log);
        return o;
    }
    SceneObject* Crate(const std::string& name, glm::vec3 at) {
        SceneObject* o = world.CreateObject(name);
        o->transform().SetLocalPosition(at);
        o->AddComponent<BoxCollider>();
        o->AddComponent<TriggerLog>(log);
        return o;
    }
    Log Take() {
        Log out;
        out.swap(log);
        return out;
    }
    void Step() { world.Step(1.0 / 60.0); }

    Log log;
    World world;
    PhysicsWorld& physics = InstallPhysics(world);
};

TEST_F(TriggerTest, BodyEnteringAndLeavingReachesBothObjects) {
    SceneObject* player = Player({5, 0, 0});
    Crate("Npc", {0, 0, 0});
    Step();
    EXPECT_TRUE(Take().empty());

    player->transform().SetLocalPosition({1.4f, 0, 0});  // sphere reaches x = 0.4, the box 0.5
    Step();
    EXPECT_EQ(Take(), (Log{"Player enter Npc", "Npc enter Player"}));
    Step();
    EXPECT_TRUE(Take().empty()) << "staying inside reports nothing";

    player->transform().SetLocalPosition({1.6f, 0, 0});
    Step();
    EXPECT_EQ(Take(), (Log{"Player exit Npc", "Npc exit Player"}));
}

TEST_F(TriggerTest, OnlyPairsWithATriggerAndABodyReport) {
    struct Case {
        bool triggerHasBody;
        bool otherHasBody;
        bool otherIsTrigger;
        bool reports;
    };
    const Case cases[] = {
        {true, false, false, true},    // the player's detector meets an interactable
        {false, true, false, true},    // a trigger area meets the player's solid collider
        {false, false, false, false},  // a trigger area over the floor
        {false, false, true, false},   // two trigger areas
        {true, true, true, true},      // two bodies' triggers
    };
    for (const Case& k : cases) {
        Log events;  // outlives the world, whose teardown still reports leaves
        World w;
        InstallPhysics(w);
        SceneObject* area = w.CreateObject("Area");
        area->AddComponent<BoxCollider>()->isTrigger = true;
        if (k.triggerHasBody) area->AddComponent<Rigidbody>();
        area->AddComponent<TriggerLog>(events);
        SceneObject* other = w.CreateObject("Other");
        other->AddComponent<SphereCollider>()->isTrigger = k.otherIsTrigger;
        if (k.otherHasBody) other->AddComponent<Rigidbody>();
        other->AddComponent<TriggerLog>(events);
        w.Step(0.1);
        EXPECT_EQ(events.size(), k.reports ? 2u : 0u)
            << k.triggerHasBody << k.otherHasBody << k.otherIsTrigger;
    }
}

TEST_F(TriggerTest, NoEventsWithoutATriggerOrBetweenCollidersOfOneObjectOrBody) {
    SceneObject* player = Player({0, 0, 0});  // its own capsule lies inside its own sphere
    SceneObject* rock = world.CreateObject("Rock");
    rock->AddComponent<Rigidbody>();
    rock->AddComponent<BoxCollider>();
    rock->transform().SetLocalPosition({0, 0, 3});
    // A trigger on a child of the body belongs to the same body.
    SceneObject* hand = world.CreateObject("Hand", player);
    hand->AddComponent<SphereCollider>()->isTrigger = true;
    hand->AddComponent<TriggerLog>(log);
    Step();
    EXPECT_EQ(Take(), Log{});

    // Two solid colliders of two bodies overlap, but neither is a trigger.
    player->GetComponent<SphereCollider>()->SetEnabled(false);
    hand->GetComponent<SphereCollider>()->SetEnabled(false);
    rock->transform().SetLocalPosition({0, 0, 0.5f});
    Step();
    EXPECT_TRUE(Take().empty());
}

TEST_F(TriggerTest, DisablingDeactivatingOrDestroyingEndsOverlapsWithLeaveEvents) {
    struct Case {
        const char* name;
        std::function<void(SceneObject& npc, World&)> end;
        bool atOnce;  // reported inside the call, before any step
    };
    const Case cases[] = {
        {"collider disabled",
         [](SceneObject& o, World&) { o.GetComponent<BoxCollider>()->SetEnabled(false); }, true},
        {"object deactivated", [](SceneObject& o, World&) { o.SetActive(false); }, true},
        {"parent deactivated", [](SceneObject& o, World&) { o.parent()->SetActive(false); }, true},
        {"object destroyed", [](SceneObject& o, World& w) { w.Destroy(&o); }, false},
        {"body removed", [](SceneObject& o, World& w) { w.Destroy(o.GetComponent<Rigidbody>()); }, false},
    };
    for (const Case& k : cases) {
        Log events;  // outlives the world, whose teardown still reports leaves
        World w;
        InstallPhysics(w);
        SceneObject* area = w.CreateObject("Area");
        area->AddComponent<SphereCollider>()->isTrigger = true;
        area->AddComponent<TriggerLog>(events);
        SceneObject* group = w.CreateObject("Group");
        SceneObject* npc = w.CreateObject("Npc", group);
        npc->AddComponent<BoxCollider>();
        npc->AddComponent<Rigidbody>();
        npc->AddComponent<TriggerLog>(events);
        w.Step(0.1);
        ASSERT_EQ(events.size(), 2u) << k.name;
        events.clear();

        k.end(*npc, w);
        if (k.atOnce) {
            // The object's own log is already disabled when it is deactivated.
            ASSERT_FALSE(events.empty()) << k.name;
            EXPECT_EQ(events[0], "Area exit Npc") << k.name;
        } else {
            EXPECT_TRUE(events.empty()) << k.name;
        }
        w.Step(0.1);
        ASSERT_FALSE(events.empty()) << k.name;
        EXPECT_EQ(events[0], "Area exit Npc") << k.name;
        const size_t count = events.size();
        w.Step(0.1);
        EXPECT_EQ(events.size(), count) << k.name << ": reported once";
    }
}

TEST_F(TriggerTest, EnablingAgainWhileOverlappingReportsEnter) {
    Player({0, 0, 0});
    SceneObject* npc = Crate("Npc", {0.5f, 0, 0});
    Step();
    Take();
    auto* box = npc->GetComponent<BoxCollider>();
    box->SetEnabled(false);
    EXPECT_EQ(Take(), (Log{"Player exit Npc", "Npc exit Player"})) << "the trigger's side hears first";
    box->SetEnabled(true);
    EXPECT_TRUE(Take().empty());
    Step();
    EXPECT_EQ(Take(), (Log{"Player enter Npc", "Npc enter Player"}));

    npc->SetActive(false);
    Take();
    npc->SetActive(true);
    Step();
    EXPECT_EQ(Take(), (Log{"Player enter Npc", "Npc enter Player"}));
}

TEST_F(TriggerTest, LeaveGoesOnlyToSidesThatHeardEnter) {
    SceneObject* player = Player({0, 0, 0});
    SceneObject* npc = Crate("Npc", {0.5f, 0, 0});
    // The first side to hear of the overlap switches the other collider off at once.
    player->GetComponent<TriggerLog>()->onEnter = [](Collider& other) { other.SetEnabled(false); };
    Step();
    EXPECT_EQ(Take(), (Log{"Player enter Npc", "Player exit Npc"}));
    EXPECT_EQ(physics.contactCount(), 0u);
    (void)npc;
}

TEST_F(TriggerTest, TriggerStepRunsAfterTheAgentsMoved) {
    SceneObject* player = Player({5, 0, 0});
    Crate("Npc", {0, 0, 0});
    // Whatever moves objects in the navigation phase is seen by the same frame's trigger step.
    world.AddPhaseHook(FramePhase::Navigation, [&] { player->transform().SetLocalPosition({0.5f, 0, 0}); });
    Step();
    EXPECT_EQ(Take(), (Log{"Player enter Npc", "Npc enter Player"}));
}

}  // namespace
