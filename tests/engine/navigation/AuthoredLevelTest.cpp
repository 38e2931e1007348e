/*
 * Takes a level from JSON text to a walking player, to show that loading, physics, navigation and
 * trigger events work together. The level is written to a temporary content folder, loaded as a
 * scene, and a downward ray stands in for the tap whose hit point becomes the agent's destination.
 * Stepping the world then moves the player around the wall while its trigger sphere reports what
 * it meets. The content root and the asset cache are shared by the process, so they are set before
 * the world is built and put back after it is gone.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/content/Assets.h"
#include "engine/content/Content.h"
#include "engine/content/SceneLoader.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/object/World.h"
#include "engine/physics/Physics.h"

using namespace engine;

namespace {

// A level written as content: floor, a wall, an interactable crate, and the player with its
// agent, body and detector sphere (on layer 2, so taps pass through it).
const char* kLevel = R"({
  "objects": [
    {
      "name": "Lvl_900A",
      "components": [ { "type": "NavMeshSurface" } ],
      "children": [
        { "name": "Floor", "position": [0, -0.5, 0],
          "components": [ { "type": "BoxCollider", "size": [20, 1, 20] } ] },
        { "name": "Wall", "layer": 8, "position": [0, 1, 0],
          "components": [ { "type": "BoxCollider", "size": [2, 2, 8] } ] },
        { "name": "Crate", "layer": 9, "position": [6, 0.5, 0],
          "components": [ { "type": "CapsuleCollider", "radius": 0.5, "height": 1, "direction": 1 } ] },
        { "name": "Player", "layer": 2, "position": [-6, 0, 0],
          "components": [
            { "type": "NavMeshAgent", "speed": 6, "acceleration": 20, "radius": 0.4 },
            { "type": "Rigidbody" },
            { "type": "SphereCollider", "radius": 1.5, "isTrigger": true }
          ] }
      ]
    }
  ]
})";

// Notes the name of each collider's object in the order the triggers fire. A second entry by the
// same object would add its name again, so the final comparison checks order and repeats as well.
class Entered : public Component {
public:
    std::vector<std::string> names;

protected:
    void OnTriggerEnter(Collider& other) override { names.push_back(other.object().name()); }
};

TEST(AuthoredLevelTest, PlayerWalksAroundTheWallToTheCrateAndDetectsIt) {
    const std::string previousRoot = Content::Root();
    const auto dir = std::filesystem::temp_directory_path() / "yandrel_authored_level";
    std::filesystem::create_directories(dir / "scenes");
    std::ofstream(dir / "scenes" / "Level.json") << kLevel;
    Content::SetRoot(dir.string());
    Assets::ClearCache();
    Log::ClearRecord();
    {
        // The world lives in an inner block so that it is destroyed before the content root
        // changes back and the folder is deleted.
        World world;
        InstallPhysics(world);
        InstallNavigation(world);
        world.SetSceneList({"Level"});
        world.SetSceneBuilder(
            [](int, const std::string& name, auto& roots) { return SceneLoader::BuildScene(name, roots); });
        world.LoadScene(0);
        world.FlushEndOfFrame();
        auto found = world.FindByPath("Player", false);
        ASSERT_EQ(found.size(), 1u);
        SceneObject* player = found[0];
        auto* entered = player->AddComponent<Entered>();
        auto* agent = player->GetComponent<NavMeshAgent>();
        ASSERT_NE(agent, nullptr);

        // A tap from above lands on the floor, not on the player's detector (layer 2).
        RaycastHit hit;
        // The floor is 1 thick and centred at -0.5, so its top is at height 0. The crate's capsule
        // covers x from 5.5 to 6.5, so a ray down at 4.6 passes beside it, and the point is still
        // near enough for the 1.5 detector to reach the crate.
        ASSERT_TRUE(Physics::Raycast(world, Ray{{4.6f, 10, 0.2f}, {0, -1, 0}}, hit));
        EXPECT_EQ(hit.object->name(), "Floor");
        ASSERT_TRUE(agent->SetDestination({hit.point.x, 0, hit.point.z}));
        EXPECT_EQ(agent->destination(), glm::vec3(4.6f, 0, 0.2f));
        // 300 frames are five seconds, a bound that keeps a stuck agent from looping forever; the
        // position check after the loop then fails.
        for (int i = 0; i < 300 && agent->hasPath(); ++i) world.Step(1.0 / 60.0);
        EXPECT_EQ(player->transform().position(), glm::vec3(4.6f, 0, 0.2f));
        // The detector meets everything solid it comes near; which layers matter is the game's say.
        EXPECT_EQ(entered->names, (std::vector<std::string>{"Floor", "Wall", "Crate"}));
    }
    Content::SetRoot(previousRoot);
    Assets::ClearCache();
    std::filesystem::remove_all(dir);
}

}  // namespace
