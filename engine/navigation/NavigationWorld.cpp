/*
 * Keeps one NavigationWorld per World, with lists of its surfaces and agents. Install creates it
 * and hooks StepAgents into the Navigation phase, which moves the agents. Agents look it up
 * through For and ask SurfaceFor which mesh to plan on. Their registryIndex_ mirrors their place
 * in agents_, so whatever edits that list must keep both in step.
 */
#include "engine/navigation/NavigationWorld.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <memory>

#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/object/SceneObject.h"
#include "engine/object/Time.h"
#include "engine/object/World.h"

namespace engine {
namespace {

std::vector<NavigationWorld*>& Installed() {
    static std::vector<NavigationWorld*> list;
    return list;
}

}  // namespace

NavigationWorld& InstallNavigation(World& world) {
    return NavigationWorld::Install(world);
}

NavigationWorld::NavigationWorld(World& world) : world_(world) {
    Installed().push_back(this);
    // Surfaces and agents enabled before navigation was installed join now.
    world.ForEachObject([this](SceneObject& o) {
        for (const auto& c : o.components()) {
            if (!c->IsActiveAndEnabled()) continue;
            if (auto* s = dynamic_cast<NavMeshSurface*>(c.get())) surfaces_.push_back(s);
            if (auto* a = dynamic_cast<NavMeshAgent*>(c.get())) {
                // The size before the push is the slot the agent is about to take.
                a->registryIndex_ = static_cast<int>(agents_.size());
                agents_.push_back(a);
            }
        }
    });
}

NavigationWorld::~NavigationWorld() {
    // For an agent that outlives this object, an index of -1 makes OnDisable leave the list alone
    // and lets OnEnable add the agent to another one.
    for (NavMeshAgent* a : agents_) a->registryIndex_ = -1;
    auto& list = Installed();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

NavigationWorld& NavigationWorld::Install(World& world) {
    // Returning early also avoids a second hook, which would move the same agents twice a frame.
    if (NavigationWorld* existing = For(world)) return *existing;
    // Owned by its hook, so it lasts as long as the World's hooks (past the last teardown).
    std::shared_ptr<NavigationWorld> owned(new NavigationWorld(world));
    NavigationWorld& navigation = *owned;
    world.AddPhaseHook(FramePhase::Navigation, [owned] { owned->StepAgents(Time::DeltaTime()); });
    return navigation;
}

NavigationWorld* NavigationWorld::For(const World& world) {
    for (NavigationWorld* n : Installed()) {
        if (&n->world_ == &world) return n;
    }
    return nullptr;
}

NavMeshSurface& NavigationWorld::BuildFor(SceneObject& levelRoot) {
    NavMeshSurface* surface = levelRoot.GetComponent<NavMeshSurface>();
    if (!surface) surface = levelRoot.AddComponent<NavMeshSurface>();
    surface->Build();
    return *surface;
}

NavMeshSurface* NavigationWorld::SurfaceFor(const SceneObject& object, const glm::vec3& position) const {
    NavMeshSurface* nearest = nullptr;
    float nearestDistance = 0.0f;
    for (NavMeshSurface* s : surfaces_) {
        if (!s->mesh().built() || s->object().IsPendingDestroy()) continue;
        // The level that contains the object wins at once, even over a nearer area found earlier
        // in the loop.
        if (s->object().IsSelfOrAncestorOf(object)) return s;
        glm::vec3 p;
        if (!s->mesh().SamplePosition(position, p)) continue;
        const float d = glm::length(p - position);
        // Strictly less, so at equal distance the surface listed first stays.
        if (!nearest || d < nearestDistance) {
            nearest = s;
            nearestDistance = d;
        }
    }
    return nearest;
}

// result is written only when a point is found; on false the caller's value is unchanged.
bool NavigationWorld::SamplePosition(const glm::vec3& point, glm::vec3& result) const {
    bool found = false;
    float best = 0.0f;
    for (const NavMeshSurface* s : surfaces_) {
        glm::vec3 p;
        if (!s->mesh().SamplePosition(point, p)) continue;
        const float d = glm::length(p - point);
        if (!found || d < best) {
            found = true;
            best = d;
            result = p;
        }
    }
    return found;
}

// An agent's OnDisable reorders the list when it fills the gap, so nothing may rely on the
// stepping order.
void NavigationWorld::StepAgents(float deltaTime) {
    // Agents run no game code while they move, so the list cannot change under the loop.
    for (NavMeshAgent* agent : agents_) agent->Simulate(deltaTime);
}

}  // namespace engine
