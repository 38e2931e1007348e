/*
 * Searches for a standing point by sampling a grid around the interactable, keeping the walkable
 * samples from which the shrunken detector sphere would touch a solid collider. The survivors are
 * sorted by straight-line distance from the player, and the first with a complete path is the
 * answer. Path searches come last and stop at the first success, so few are usually needed.
 */
#include "game/interaction/InteractableReach.h"

#include <algorithm>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/object/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Geometry.h"
#include "engine/physics/SphereCollider.h"

namespace yandrel::InteractableReach {
namespace {

struct Candidate {
    glm::vec3 point;
    float fromPlayer;
};

// Takes the first trigger sphere on the player or below it. Whether the sphere is enabled is not
// checked here.
const engine::SphereCollider* DetectorOf(const engine::NavMeshAgent& player) {
    std::vector<engine::SphereCollider*> spheres;
    player.object().GetComponentsInChildren<engine::SphereCollider>(spheres);
    const auto detector = std::find_if(spheres.begin(), spheres.end(), [](auto* s) { return s->isTrigger; });
    return detector == spheres.end() ? nullptr : *detector;
}

}  // namespace

std::optional<glm::vec3> NearestPointInReach(const engine::SceneObject& interactable, engine::NavMeshAgent& player) {
    engine::NavMeshSurface* surface = player.surface();
    const engine::SphereCollider* detector = DetectorOf(player);
    if (!surface || !detector) return std::nullopt;
    std::vector<engine::Collider*> colliders;
    interactable.GetComponentsInChildren<engine::Collider>(colliders);
    colliders.erase(std::remove_if(colliders.begin(), colliders.end(),
                                   [](const engine::Collider* c) { return c->isTrigger || !c->IsActiveAndEnabled(); }),
                    colliders.end());
    if (colliders.empty()) return std::nullopt;
    std::vector<engine::WorldShape> shapes;
    engine::Aabb box = colliders.front()->bounds();
    for (const engine::Collider* c : colliders) {
        shapes.push_back(c->ComputeWorldShape());
        const engine::Aabb b = shapes.back().Bounds();
        box.min = glm::min(box.min, b.min);
        box.max = glm::max(box.max, b.max);
    }
    const engine::WorldShape sphere = detector->ComputeWorldShape();
    // The sphere's centre is kept as an offset from the agent's position, so it can be moved to
    // each sample with its height and sideways shift intact.
    const glm::vec3 from = player.nextPosition();
    const glm::vec3 offset = sphere.capsule.a - from;
    const float reach = sphere.capsule.radius - REACH_MARGIN;
    if (reach <= 0.0f) return std::nullopt;
    const auto inReach = [&](const glm::vec3& p) {
        // A capsule whose two ends coincide is a sphere, here the detector as it would be with the
        // player standing at p.
        engine::WorldShape probe;
        probe.kind = engine::WorldShape::Kind::Capsule;
        probe.capsule = engine::Capsule{p + offset, p + offset, reach};
        return std::any_of(shapes.begin(), shapes.end(),
                           [&](const engine::WorldShape& s) { return engine::geometry::Overlap(probe, s); });
    };
    std::vector<Candidate> candidates;
    engine::NavMesh& mesh = surface->mesh();
    // The box is widened by the reach on each side. With a radius of 2, reach is 1.75, so a box
    // from x = 4 to 5 is sampled from 2.25 to about 6.75.
    for (float x = box.min.x - reach; x <= box.max.x + reach; x += SAMPLE_STEP) {
        for (float z = box.min.z - reach; z <= box.max.z + reach; z += SAMPLE_STEP) {
            const glm::vec3 p{x, 0.0f, z};
            glm::vec3 on;
            // Samples lie at height 0, and one that the mesh moves by more than 0.01 is dropped as
            // not walkable.
            if (!mesh.SamplePosition(p, on) || glm::distance(on, p) > 0.01f || !inReach(p)) continue;
            candidates.push_back({p, glm::distance(p, from)});
        }
    }
    std::sort(candidates.begin(), candidates.end(),
              [](const Candidate& a, const Candidate& b) { return a.fromPlayer < b.fromPlayer; });
    std::vector<glm::vec3> corners;
    for (const Candidate& c : candidates) {
        corners.clear();
        // A partial path is refused, since the player would stop short of the point.
        if (mesh.FindPath(from, c.point, corners) == engine::NavPathStatus::Complete) return c.point;
    }
    return std::nullopt;
}

}  // namespace yandrel::InteractableReach
