/*
 * Checks when scene loads and unloads take effect and what survives them. The fixture builds
 * scenes in code, each with one marked root, and the markers write creation and destruction to the
 * global gEvents. Loads are queued and applied at the end of a frame, which a test reaches with
 * Step or, without running a frame, with FlushEndOfFrame.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/object/World.h"

using namespace engine;

namespace {

std::vector<std::string> gEvents;

class Marker : public Component {
public:
    std::function<void(Marker&)> onCreate;

protected:
    void OnCreate() override {
        gEvents.push_back("create " + object().name());
        if (onCreate) onCreate(*this);
    }
    void OnDestroy() override { gEvents.push_back("destroy " + object().name()); }
};

// Scenes made in code: scene i has one root "Root<i>" with a Marker; hooks may add behaviour.
class SceneLoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        gEvents.clear();
        world.SetSceneList({"Zero", "One", "Two", "Three"});
        // Runs when a queued load is applied, so a test must fill hooks before that point, not
        // before calling LoadScene.
        world.SetSceneBuilder([this](int index, const std::string&, std::vector<std::unique_ptr<SceneObject>>& roots) {
            auto root = std::make_unique<SceneObject>("Root" + std::to_string(index));
            auto* m = root->AddComponent<Marker>();
            // count() looks first, since hooks[index] alone would add an empty entry for each
            // scene built.
            if (hooks.count(index)) m->onCreate = hooks[index];
            roots.push_back(std::move(root));
            return true;
        });
    }
    // Lists roots as "scene:root" in the world's own scene order, so the tests check that order
    // too.
    std::vector<std::string> RootNames() const {
        std::vector<std::string> names;
        for (const auto& s : world.scenes()) {
            for (const auto& r : s->roots()) names.push_back(s->name() + ":" + r->name());
        }
        return names;
    }
    // Declared before world and therefore destroyed after it, as the scene builder reads it.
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
    // The old scene is torn down before the new one is created.
    EXPECT_EQ(gEvents, (std::vector<std::string>{"create Root0", "destroy Root0", "create Root1"}));
}

TEST_F(SceneLoadTest, AdditiveLoadKeepsActiveSceneAndSurvivorsOutliveSingleLoads) {
    // The root moves itself out of scene 0 during its own creation, into a scene named
    // DontDestroyOnLoad that single loads leave alone.
    hooks[0] = [](Marker& m) { m.world().DontDestroyOnLoad(&m.object()); };
    world.LoadScene(0);
    world.FlushEndOfFrame();
    world.LoadScene(1);
    world.Step(0.01);
    world.LoadScene(2, LoadSceneMode::Additive);
    world.Step(0.01);
    // An additive load does not change which scene is active.
    EXPECT_EQ(world.activeScene()->name(), "One");
    EXPECT_EQ(RootNames(), (std::vector<std::string>{"DontDestroyOnLoad:Root0", "One:Root1", "Two:Root2"}));
    world.LoadScene(3);
    world.Step(0.01);
    EXPECT_EQ(RootNames(), (std::vector<std::string>{"DontDestroyOnLoad:Root0", "Three:Root3"}));
    EXPECT_EQ(world.FindScene(2), nullptr);
}

TEST_F(SceneLoadTest, LoadRequestedByAJustLoadedSceneIsAppliedAfterIt) {
    hooks[1] = [](Marker& m) { m.world().LoadScene(2); };
    world.LoadScene(1);
    // One flush handles both loads: scene 1 is created in full, its request is queued meanwhile,
    // and scene 2 then replaces it.
    world.FlushEndOfFrame();
    EXPECT_EQ(world.activeScene()->name(), "Two");
    EXPECT_EQ(gEvents, (std::vector<std::string>{"create Root1", "destroy Root1", "create Root2"}));
}

TEST_F(SceneLoadTest, AsynchronousUnloadFinishesOnALaterFrame) {
    world.LoadScene(1);
    world.LoadScene(2, LoadSceneMode::Additive);
    // Both loads were queued and are applied in order, so One becomes active and Two joins it.
    world.FlushEndOfFrame();
    auto op = world.UnloadSceneAsync(2);
    // A flush alone does not finish the unload; it takes the Step below.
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
    // Only indices 0 to 3 are listed. The fixture's builder would accept any index, so it is the
    // world that has to turn this one down and keep One.
    world.LoadScene(9);
    world.FlushEndOfFrame();
    EXPECT_EQ(world.activeScene()->name(), "One");
}
