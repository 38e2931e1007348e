/*
 * Sorts the colliders under a level's root into ground and obstacle footprints, builds the
 * walkable mesh from them, and lists the surface with its world's NavigationWorld. Enabling builds
 * the mesh before the surface joins that list, and disabling takes it out again but keeps the
 * mesh.
 */
#include "engine/navigation/NavMeshSurface.h"

#include <algorithm>
#include <vector>

#include "engine/content/Registration.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/object/SceneObject.h"
#include "engine/physics/Collider.h"

YANDREL_REGISTER_COMPONENT(engine::NavMeshSurface, YFIELD(agentRadius), YFIELD(agentHeight), YFIELD(cellSize))

namespace engine {
namespace {

constexpr int kGroundLayer = 0;
constexpr int kTutorialFloorLayer = 10;
constexpr int kIgnoreRaycastLayer = 2;

// Active objects of the tree, not waiting to be destroyed. The colliders' own enabling steps
// may not have run yet (the root is enabled before its children), so their flags are read.
void Collect(const SceneObject& o, std::vector<Footprint>& ground, std::vector<Footprint>& obstacles) {
    // Stopping here drops the whole subtree, since nothing below an inactive or dying object
    // counts either.
    if (!o.activeInHierarchy() || o.IsPendingDestroy()) return;
    const int layer = o.layer();
    const bool isGround = layer == kGroundLayer || layer == kTutorialFloorLayer;
    // Without the agent test a character's own collider would block the ground it stands on.
    // Ground layers skip that test, and children are still visited whatever this object's layer
    // is.
    if (layer != kIgnoreRaycastLayer && (isGround || !o.GetComponent<NavMeshAgent>())) {
        for (const auto& c : o.components()) {
            const auto* collider = dynamic_cast<const Collider*>(c.get());
            if (!collider || !collider->enabled() || collider->IsPendingDestroy() || collider->isTrigger)
                continue;
            (isGround ? ground : obstacles).push_back(Footprint::FromShape(collider->ComputeWorldShape()));
        }
    }
    for (const auto& child : o.children()) Collect(*child, ground, obstacles);
}

}  // namespace

void NavMeshSurface::Build() {
    NavMeshBuildSettings settings;
    settings.cellSize = cellSize;
    // Passing true also finds agents on inactive objects, so a switched-off agent can still set
    // the size.
    const NavMeshAgent* agent = object().GetComponentInChildren<NavMeshAgent>(true);
    // Only a negative value asks for a derived size; 0 is kept as given. With -1, an agent of
    // radius 0.3 gives 0.3, and no agent gives 0.5.
    settings.agentRadius = agentRadius >= 0.0f ? agentRadius : (agent ? agent->radius : 0.5f);
    settings.agentHeight = agentHeight >= 0.0f ? agentHeight : (agent ? agent->height : 2.0f);
    std::vector<Footprint> ground;
    std::vector<Footprint> obstacles;
    Collect(object(), ground, obstacles);
    mesh_.Build(ground, obstacles, settings);
    built_ = true;
}

void NavMeshSurface::OnEnable() {
    // Later enablings reuse the first mesh, so changed colliders need an explicit Build().
    if (!built_) Build();
    NavigationWorld* navigation = NavigationWorld::For(world());
    // Without navigation the surface is still built, and the NavigationWorld constructor picks it
    // up later. The search keeps a surface from being listed twice.
    if (navigation && std::find(navigation->surfaces_.begin(), navigation->surfaces_.end(), this) ==
                          navigation->surfaces_.end()) {
        navigation->surfaces_.push_back(this);
    }
}

void NavMeshSurface::OnDisable() {
    NavigationWorld* navigation = NavigationWorld::For(world());
    if (!navigation) return;
    auto& list = navigation->surfaces_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

}  // namespace engine
