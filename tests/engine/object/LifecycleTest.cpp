/*
 * Builds small object trees in a World and checks which lifecycle steps run, in what order and on
 * which frame. Probe components append a line to the shared gCalls list at each step, and the
 * tests compare that list with the expected sequence. Attaching a tree or adding a component runs
 * its creation steps at once, Step drives a frame, and destruction waits for the end of that
 * frame. The fixture empties gCalls before each test, and many tests empty it again so that only
 * the calls under study remain. Further tests cover component search, reparenting, errors thrown
 * in a step and hooks run in a frame phase.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/object/World.h"

using namespace engine;

namespace {

// Shared by all probes, whatever object or world they belong to, so the entries show the order
// across the whole tree.
std::vector<std::string> gCalls;

// Records every lifecycle step as "<object>.<tag>.<step>".
class Probe : public Component {
public:
    // The tag tells two probes on one object apart, as in "Root.a.start" and "Root.b.start".
    explicit Probe(std::string tag = "P") : tag_(std::move(tag)) {}
    std::function<void(Probe&)> onUpdate;
    std::function<void(Probe&)> onCreate;

protected:
    void OnCreate() override {
        Record("create");
        if (onCreate) onCreate(*this);
    }
    void OnEnable() override { Record("enable"); }
    void OnStart() override { Record("start"); }
    void OnUpdate() override {
        Record("update");
        // Runs after the record, so whatever the callback sets off is listed behind this probe's
        // own "update".
        if (onUpdate) onUpdate(*this);
    }
    void OnDisable() override { Record("disable"); }
    void OnDestroy() override { Record("destroy"); }

private:
    // The name is read at the moment of the step, so the object must still be alive while
    // OnDestroy runs.
    void Record(const char* step) { gCalls.push_back(object().name() + "." + tag_ + "." + step); }
    std::string tag_;
};

class Thrower : public Component {
protected:
    void OnUpdate() override { throw std::runtime_error("boom"); }
};

// Builds a tree that belongs to no world yet, so the caller decides when it is attached.
// Tree("Root", {"Kid"}) gives Root the probes a and b, and Kid one probe a, which makes six
// entries for a full teardown.
std::unique_ptr<SceneObject> Tree(const std::string& root, const std::vector<std::string>& kids) {
    auto r = std::make_unique<SceneObject>(root);
    r->AddComponent<Probe>("a");
    r->AddComponent<Probe>("b");
    for (const auto& k : kids) r->AddDetachedChild(std::make_unique<SceneObject>(k))->AddComponent<Probe>("a");
    return r;
}

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { gCalls.clear(); }
    World world;
};

}  // namespace

TEST_F(LifecycleTest, CreationAndFramesFollowHierarchyOrder) {
    world.Attach(Tree("Root", {"Child1", "Child2"}));
    // Attach alone brings these steps, before any frame. Each component is created and enabled
    // before the next one is created, and the root's components come before its children.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"Root.a.create", "Root.a.enable", "Root.b.create", "Root.b.enable",
                                                "Child1.a.create", "Child1.a.enable", "Child2.a.create",
                                                "Child2.a.enable"}));
    gCalls.clear();
    world.Step(1.0 / 60);
    // Starting waits for the first frame, and every start comes before the first update, so an
    // update can count on the others having started.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"Root.a.start", "Root.b.start", "Child1.a.start", "Child2.a.start",
                                                "Root.a.update", "Root.b.update", "Child1.a.update",
                                                "Child2.a.update"}));
}

TEST_F(LifecycleTest, ObjectMadeAndDestroyedInOneFrameNeverStartsButIsTornDown) {
    SceneObject* root = world.CreateObject("Root");
    Handle<SceneObject> spawned;
    auto* probe = root->AddComponent<Probe>("a");
    // Gets the root probe's start out of the way, so the frame under test begins with its update.
    world.Step(1.0 / 60);
    probe->onUpdate = [&](Probe&) {
        // While the object still exists, a further call spawns nothing. The handle empties after
        // the frame, so one more Step would spawn again; the test stops before that.
        if (spawned) return;
        SceneObject* o = world.CreateObject("Spawned");
        o->AddComponent<Probe>("x");
        spawned = o;
        EXPECT_EQ(gCalls.back(), "Spawned.x.enable");  // creation steps ran inside the call
        world.Destroy(o);
        EXPECT_TRUE(spawned);  // still there until the end of the frame
        EXPECT_EQ(world.FindByPath("Spawned", false).size(), 0u) << "search skips objects being destroyed";
    };
    gCalls.clear();
    world.Step(1.0 / 60);
    EXPECT_FALSE(spawned);
    // No start or update stands between enable and disable, though the object was made in the
    // middle of the update phase.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"Root.a.update", "Spawned.x.create", "Spawned.x.enable",
                                                "Spawned.x.disable", "Spawned.x.destroy"}));
}

TEST_F(LifecycleTest, DestructionDisablesChildrenFirstThenDestroys) {
    SceneObject* root = world.Attach(Tree("Root", {"Kid"}));
    Handle<Component> kidProbe = root->FindChild("Kid")->GetComponent<Probe>();
    gCalls.clear();
    // Only marks the tree. The step below still runs it for a frame and frees it at the end, which
    // is why the earlier entries are cut off before comparing.
    world.Destroy(root);
    world.Step(0.01);
    // Started and updated in this frame, then torn down at its end.
    const std::vector<std::string> teardown(gCalls.end() - 6, gCalls.end());
    // Three probes with two steps each make the six entries. Every disable comes before the first
    // destroy, children go before parents, and components of one object go in reverse order of
    // adding, b before a.
    EXPECT_EQ(teardown, (std::vector<std::string>{"Kid.a.disable", "Root.b.disable", "Root.a.disable",
                                                  "Kid.a.destroy", "Root.b.destroy", "Root.a.destroy"}));
    EXPECT_FALSE(kidProbe);
}

TEST_F(LifecycleTest, EnablingAndDisablingArePaired) {
    SceneObject* root = world.CreateObject("Root");
    // Made inactive before the probe is added, so adding it runs neither creation nor enabling.
    root->SetActive(false);
    auto* probe = root->AddComponent<Probe>("a");
    probe->SetEnabled(false);  // never enabled: no disabling step
    EXPECT_TRUE(gCalls.empty());
    root->SetActive(true);  // created on first activation, but stays disabled
    EXPECT_EQ(gCalls, (std::vector<std::string>{"Root.a.create"}));
    probe->SetEnabled(true);
    // Setting the value it already has must add no second "enable"; the repeated SetActive(false)
    // below checks the same for "disable".
    probe->SetEnabled(true);
    root->SetActive(false);
    root->SetActive(false);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"Root.a.create", "Root.a.enable", "Root.a.disable"}));
}

// A listener that switches part of a tree on again while the tree is torn down (a menu that
// shows its button again when the level's pause ends with the level) enables nothing: each
// component is disabled once and freed, none is left enabled in a freed object.
TEST_F(LifecycleTest, NothingOfATreeBeingTornDownIsEnabledAgain) {
    // Both targets are plain pointers, so the button and the late probe must still exist when this
    // component is disabled.
    class Reviver : public Component {
    public:
        SceneObject* button = nullptr;
        Probe* late = nullptr;

    protected:
        void OnDisable() override {
            button->SetActive(true);
            late->SetEnabled(true);
        }
    };
    {
        // The scenes of a world that ends are torn down as they stand, as when a scene is
        // replaced: still active while their components hear that they go.
        World ending;
        SceneObject* root = ending.Attach(Tree("Root", {"Button"}));
        SceneObject* button = root->FindChild("Button");
        // The button is switched off under an active root, and the late probe is disabled on an
        // active object. In a living tree, either call in Reviver::OnDisable would therefore bring
        // an "enable".
        button->SetActive(false);
        auto* late = root->AddComponent<Probe>("late");
        late->SetEnabled(false);
        auto* reviver = ending.CreateObject("Reviver", root)->AddComponent<Reviver>();
        reviver->button = button;
        reviver->late = late;
        ending.Step(0.01);
        // From here on only the teardown is recorded, which the end of this block sets off by
        // destroying the world.
        gCalls.clear();
    }
    for (const std::string& call : gCalls) {
        EXPECT_NE(call, "Button.a.enable");
        EXPECT_NE(call, "Root.late.enable");
    }
    // Exactly one of each: a second disable would mean the revival had led to another round, and
    // none would mean the component was freed without being told.
    EXPECT_EQ(std::count(gCalls.begin(), gCalls.end(), "Root.a.disable"), 1);
    EXPECT_EQ(std::count(gCalls.begin(), gCalls.end(), "Root.a.destroy"), 1);
}

TEST_F(LifecycleTest, SingleComponentsAreAddedAndDestroyedAtRunTime) {
    SceneObject* root = world.CreateObject("Root");
    auto* probe = root->AddComponent<Probe>("a");
    EXPECT_EQ(root->GetComponent<Probe>(), probe);
    world.Destroy(probe);
    // The search passes over the component as soon as it is marked, while its removal from the
    // list and its destroy step wait for the end of the frame.
    EXPECT_EQ(root->GetComponent<Probe>(), nullptr) << "a component being destroyed is not found";
    world.Step(0.01);
    EXPECT_TRUE(root->components().empty());
    EXPECT_EQ(gCalls.back(), "Root.a.destroy");
}

TEST_F(LifecycleTest, ErrorInAStepIsLoggedWithPathAndAbortsOnlyThatStep) {
    Log::ClearRecord();
    SceneObject* root = world.CreateObject("Root");
    // Placed below Root so that the logged message has to show a whole path, "Root/Bad", and not
    // just the object's name.
    world.CreateObject("Bad", root)->AddComponent<Thrower>();
    root->AddComponent<Probe>("a");
    world.Step(0.01);
    world.Step(0.01);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "Root/Bad (Thrower) OnUpdate: boom"));
    // One update for each of the two steps: the exception costs the other component nothing, in
    // its own frame or in the next.
    EXPECT_EQ(std::count(gCalls.begin(), gCalls.end(), "Root.a.update"), 2);
}

TEST_F(LifecycleTest, SearchCoversObjectDescendantsAncestorsAndScenes) {
    SceneObject* root = world.CreateObject("Root");
    SceneObject* mid = world.CreateObject("Mid", root);
    SceneObject* leaf = world.CreateObject("Leaf", mid);
    auto* leafProbe = leaf->AddComponent<Probe>("a");
    auto* rootProbe = root->AddComponent<Probe>("r");
    // Both searches begin with the object itself. Root therefore finds its own probe before
    // Leaf's, and Leaf finds its own when looking towards its ancestors, while Mid has none and
    // gets Leaf's downwards and Root's upwards.
    EXPECT_EQ(root->GetComponentInChildren<Probe>(), rootProbe);
    EXPECT_EQ(mid->GetComponentInChildren<Probe>(), leafProbe);
    EXPECT_EQ(leaf->GetComponentInParent<Probe>(), leafProbe);
    EXPECT_EQ(mid->GetComponentInParent<Probe>(), rootProbe);
    mid->SetActive(false);
    EXPECT_EQ(mid->GetComponentInChildren<Probe>(), nullptr);
    EXPECT_EQ(mid->GetComponentInChildren<Probe>(true), leafProbe);
    std::vector<Probe*> all;
    world.FindAll<Probe>(all);
    // Only Root's probe counts, since the inactive Mid takes Leaf below it out of the search.
    // Asking for inactive ones as well gives both.
    EXPECT_EQ(all.size(), 1u);
    all.clear();
    world.FindAll<Probe>(all, true);
    EXPECT_EQ(all.size(), 2u);
}

TEST_F(LifecycleTest, ReparentingKeepsWorldOrLocalPlacement) {
    SceneObject* a = world.CreateObject("A");
    a->transform().SetLocalPosition({10, 0, 0});
    a->transform().SetLocalScale({2, 2, 2});
    SceneObject* b = world.CreateObject("B");
    b->transform().SetLocalPosition({1, 2, 3});
    // With true the world placement stays and the local values are worked out anew. The parent
    // sits at x 10 with scale 2, so world x 1 becomes (1 - 10) / 2 = -4.5.
    b->SetParent(a, true);
    EXPECT_NEAR(b->transform().position().x, 1.0f, 1e-5);
    EXPECT_NEAR(b->transform().localPosition().x, -4.5f, 1e-5);
    EXPECT_NEAR(b->transform().lossyScale().x, 1.0f, 1e-5);
    SceneObject* c = world.CreateObject("C");
    c->transform().SetLocalPosition({1, 0, 0});
    // With false the local values stay and the object moves in the world: 10 + 2 * 1 = 12.
    c->SetParent(a, false);
    EXPECT_NEAR(c->transform().position().x, 12.0f, 1e-5);
    EXPECT_EQ(c->Path(), "A/C");
}

TEST_F(LifecycleTest, PhaseHooksChangedDuringAPhaseCountFromTheNextFrame) {
    std::vector<std::string> ran;
    // The hooks capture these by reference because an id is known only once AddPhaseHook has
    // returned. They are read when the hooks run, by which time both are set.
    int a = 0, c = 0;
    // A removes itself and adds D; B removes C, which comes after it in the same phase.
    a = world.AddPhaseHook(FramePhase::Render, [&] {
        ran.push_back("A");
        world.RemovePhaseHook(a);
        world.AddPhaseHook(FramePhase::Render, [&] { ran.push_back("D"); });
    });
    world.AddPhaseHook(FramePhase::Render, [&] {
        ran.push_back("B");
        world.RemovePhaseHook(c);
    });
    c = world.AddPhaseHook(FramePhase::Render, [&] { ran.push_back("C"); });
    world.Step(1.0 / 60);
    EXPECT_EQ(ran, (std::vector<std::string>{"A", "B"})) << "B still runs after A removed itself; D waits";
    ran.clear();
    world.Step(1.0 / 60);
    // A removed itself in the first frame, so D was added just once. B asks again to remove C,
    // which is already gone, and that must change nothing.
    EXPECT_EQ(ran, (std::vector<std::string>{"B", "D"}));
}
