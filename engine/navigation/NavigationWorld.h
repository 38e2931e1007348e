// Navigation: the walkable area of each level, derived from the colliders under the level's
// root, path finding on it, and agents that follow paths by game time. Depends on
// engine/object and engine/physics (collider shapes). A game installs it once per World with
// InstallNavigation(world); each level gets its area from a NavMeshSurface on its root (built
// when the level is created, or by NavigationWorld::BuildFor), and agents find the area they
// belong to by themselves.
//
// What a level's area is made of, among the root and its active descendants:
//   - ground: enabled, non-trigger colliders on layers 0 and 10 (the top of the collider is the
//     floor height);
//   - obstacles: enabled, non-trigger colliders on any other layer but 2, on objects without
//     an agent, spanning the height from the floor up to the agent's height;
//   - agents keep their radius away from obstacles and from the outer edge of the ground.
#pragma once

#include <vector>

#include <glm/vec3.hpp>

namespace engine {

class NavMeshAgent;
class NavMeshSurface;
class SceneObject;
class World;

class NavigationWorld {
public:
    ~NavigationWorld();
    NavigationWorld(const NavigationWorld&) = delete;
    NavigationWorld& operator=(const NavigationWorld&) = delete;

    // See InstallNavigation.
    static NavigationWorld& Install(World& world);
    static NavigationWorld* For(const World& world);

    // Builds the walkable area of a level again from what its root holds now, adding a
    // NavMeshSurface to the root if it has none.
    static NavMeshSurface& BuildFor(SceneObject& levelRoot);

    // The area an object belongs to: the surface of the level it is part of, else the one
    // whose walkable area comes nearest to `position`. Null when there is none.
    NavMeshSurface* SurfaceFor(const SceneObject& object, const glm::vec3& position) const;
    // The nearest walkable point over every area.
    bool SamplePosition(const glm::vec3& point, glm::vec3& result) const;

    // Moves every enabled agent by `deltaTime` seconds (the Navigation phase calls it with
    // the frame's game time, so agents stand still while the time scale is 0).
    void StepAgents(float deltaTime);

    const std::vector<NavMeshSurface*>& surfaces() const { return surfaces_; }
    const std::vector<NavMeshAgent*>& agents() const { return agents_; }

private:
    friend class NavMeshAgent;
    friend class NavMeshSurface;

    explicit NavigationWorld(World& world);

    World& world_;
    std::vector<NavMeshSurface*> surfaces_;
    std::vector<NavMeshAgent*> agents_;
};

// Creates the navigation of `world` (once; later calls return the same one) and adds the agents'
// movement to the Navigation frame phase. The world owns it.
NavigationWorld& InstallNavigation(World& world);

}  // namespace engine
