/*
 * Checks when scene loads and unloads take effect and which scenes and roots are left afterwards.
 * The fixture gives the World four scene names and a builder that makes one marked root for each
 * index, so no scene files are needed. Requests are queued by LoadScene and applied at the end of
 * the frame, reached through either Step or FlushEndOfFrame. Markers write creation and
 * destruction to the shared gEvents list, and a hook on a marker lets a scene act while it is
 * being created.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/object/World.h"

using namespace engine;

namespace {

// Holds entries such as "create Root0" and "destroy Root0" in the order they happen, across all
// scenes.
std::vector<std::string> gEvents;

class Marker : public Component {
public:
    std::function<void(Marker&)> onCreate;

protected:
    void OnCreate() override {
        gEvents.push_back("create " + object().name());
        // The hook runs inside the creation step, so a load it asks for is made while its own
        // scene is still being loaded.
        if (onCreate) onCreate(*this);
    }
    void OnDestroy() override { gEvents.push_back("destroy " + object().name()); }
};

// Scenes made in code: scene i has one root "Root<i>" with a Marker; hooks may add behaviour.
class SceneLoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        gEvents.clear();
        // The position in this list is the scene's index, so 0 to 3 can be loaded.
        world.SetSceneList({"Zero", "One", "Two", "Three"});
        world.SetSceneBuilder([this](int index, const std::string&, std::vector<std::unique_ptr<SceneObject>>& roots) {
            auto root = std::make_unique<SceneObject>("Root" + std::to_string(index));
            auto* m = root->AddComponent<Marker>();
            // Looked up at each build, so a test may set hooks after SetUp. The root is in no
            // world yet, which leaves time to place the hook before OnCreate runs.
            if (hooks.count(index)) m->onCreate = hooks[index];
            roots.push_back(std::move(root));
            return true;
        });
    }
    // Lists "scene:root" in the world's own order, so comparisons also check the order of the
    // scenes.
    std::vector<std::string> RootNames() const {
        std::vector<std::string> names;
        for (const auto& s : world.scenes()) {
            for (const auto& r : s->roots()) names.push_back(s->name() + ":" + r->name());
        }
        return names;
    }
    // Declared before the world and so destroyed after it: the builder held by the world reads
    // this map through the fixture.
    std::map<int, std::function<void(Marker&)>> hooks;
    World world;
};

}  // namespace

TEST_F(SceneLoadTest, SingleLoadTakesEffectAfterTheFrameAndReplacesScenes) {
    world.LoadScene(0);
    world.FlushEndOfFrame();
    world.LoadScene(1);
    EXPECT_EQ(world.activeScene()->name(), "Zero") << "nothing changes before the end of the frame";
    world.Step(0.01);
    EXPECT_EQ(world.activeScene()->name(), "One");
    EXPECT_EQ(RootNames(), (std::vector<std::string>{"One:Root1"}));
    // The old scene is destroyed before the new one is created; the two do not overlap.
    EXPECT_EQ(gEvents, (std::vector<std::string>{"create Root0", "destroy Root0", "create Root1"}));
}

TEST_F(SceneLoadTest, AdditiveLoadKeepsActiveSceneAndSurvivorsOutliveSingleLoads) {
    // Root0 leaves its scene during its own creation step, before the first single load could take
    // it away.
    hooks[0] = [](Marker& m) { m.world().DontDestroyOnLoad(&m.object()); };
    world.LoadScene(0);
    world.FlushEndOfFrame();
    world.LoadScene(1);
    world.Step(0.01);
    world.LoadScene(2, LoadSceneMode::Additive);
    world.Step(0.01);
    EXPECT_EQ(world.activeScene()->name(), "One");
    // The additive load adds Two but leaves One active. The surviving root is listed first, in a
    // scene of its own.
    EXPECT_EQ(RootNames(), (std::vector<std::string>{"DontDestroyOnLoad:Root0", "One:Root1", "Two:Root2"}));
    world.LoadScene(3);
    world.Step(0.01);
    // A single load replaces the additively loaded scene as well as the active one; only the
    // surviving root stays.
    EXPECT_EQ(RootNames(), (std::vector<std::string>{"DontDestroyOnLoad:Root0", "Three:Root3"}));
    EXPECT_EQ(world.FindScene(2), nullptr);
}

TEST_F(SceneLoadTest, LoadRequestedByAJustLoadedSceneIsAppliedAfterIt) {
    hooks[1] = [](Marker& m) { m.world().LoadScene(2); };
    world.LoadScene(1);
    world.FlushEndOfFrame();
    // One flush is enough for both loads: the request made during creation is taken up in the same
    // pass, after scene 1 has been completed.
    EXPECT_EQ(world.activeScene()->name(), "Two");
    EXPECT_EQ(gEvents, (std::vector<std::string>{"create Root1", "destroy Root1", "create Root2"}));
}

// Two taps on two menu buttons in one frame ask for two scenes: the first one asked for is
// loaded, the later single loads of that frame are dropped (additive ones stay), and a load that
// the loaded scene asks for itself still follows it.
TEST_F(SceneLoadTest, OfTheSingleLoadsAskedForInOneFrameOnlyTheFirstIsApplied) {
    // One round: the loads asked for in order, the hooks of the scenes, the roots expected at the
    // end and the indices whose single load must be logged as dropped.
    struct Case {
        const char* what;
        std::vector<std::pair<int, LoadSceneMode>> asked;
        std::map<int, std::function<void(Marker&)>> hooks;
        std::vector<std::string> roots;
        std::vector<int> dropped;
    };
    const auto single = LoadSceneMode::Single;
    const auto additive = LoadSceneMode::Additive;
    // Requests are applied in the order asked. An additive 2 followed by a single 1 leaves only
    // One, because the single load replaces what was just added, and nothing is dropped. When
    // scene 1 asks for 2 while a single 3 is already waiting, 3 is dropped and 2 follows, since
    // the request from the loaded scene counts as a new round.
    const std::vector<Case> cases = {
        {"two single loads", {{1, single}, {2, single}}, {}, {"One:Root1"}, {2}},
        {"three single loads", {{3, single}, {1, single}, {2, single}}, {}, {"Three:Root3"}, {1, 2}},
        {"an additive load between two single loads",
         {{1, single}, {2, additive}, {3, single}},
         {},
         {"One:Root1", "Two:Root2"},
         {3}},
        {"an additive load before a single load", {{2, additive}, {1, single}}, {}, {"One:Root1"}, {}},
        {"a load asked for by the scene loaded first",
         {{1, single}, {3, single}},
         {{1, [](Marker& m) { m.world().LoadScene(2); }}},
         {"Two:Root2"},
         {3}},
        {"two loads asked for by the scene loaded",
         {{1, single}},
         {{1, [](Marker& m) {
             m.world().LoadScene(2);
             m.world().LoadScene(3);
         }}},
         {"Two:Root2"},
         {3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from scene 0 alone. The hooks left from the case before do not matter
        // here, as no case has one for scene 0.
        world.LoadScene(0);
        world.FlushEndOfFrame();
        hooks = c.hooks;
        // Cleared after the starting load, so the messages checked below come from this case only.
        Log::ClearRecord();
        for (const auto& [index, mode] : c.asked) world.LoadScene(index, mode);
        world.Step(0.01);
        EXPECT_EQ(RootNames(), c.roots);
        // Checks all three indices, so a message about a load that was not dropped fails the case
        // too.
        for (int index = 1; index <= 3; ++index) {
            const bool dropped = std::count(c.dropped.begin(), c.dropped.end(), index) > 0;
            EXPECT_EQ(Log::Contains(LogLevel::Debug, "single load of scene " + std::to_string(index) + " dropped"),
                      dropped)
                << "scene " << index;
        }
        // The next frame's load is a frame of its own.
        world.LoadScene(0);
        world.Step(0.01);
        EXPECT_EQ(RootNames(), (std::vector<std::string>{"Zero:Root0"}));
    }
}

TEST_F(SceneLoadTest, AsynchronousUnloadFinishesOnALaterFrame) {
    world.LoadScene(1);
    world.LoadScene(2, LoadSceneMode::Additive);
    world.FlushEndOfFrame();
    // The returned operation is kept so that its isDone can be watched over the following frames.
    auto op = world.UnloadSceneAsync(2);
    // Reaching the end of the current frame does not finish the unload; it takes the Step below.
    world.FlushEndOfFrame();
    EXPECT_FALSE(op->isDone);
    EXPECT_NE(world.FindScene(2), nullptr);
    world.Step(0.01);
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(world.FindScene(2), nullptr);
    EXPECT_EQ(world.activeScene()->name(), "One");
}

TEST_F(SceneLoadTest, SceneThatCannotBeBuiltLeavesTheLoadedOnes) {
    world.LoadScene(1);
    world.FlushEndOfFrame();
    // The list has only indices 0 to 3. The scene in place must not be torn down for a load that
    // cannot succeed.
    world.LoadScene(9);
    world.FlushEndOfFrame();
    EXPECT_EQ(world.activeScene()->name(), "One");
}
