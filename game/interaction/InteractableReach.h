// Where the player can stand to reach an interactable: the walkable point nearest the player
// from which the player's detector sphere, a margin smaller, overlaps one of the interactable's
// solid colliders, and to which the player has a whole path. A tap on an interactable out of
// range walks the player there.
#pragma once

#include <optional>

#include <glm/vec3.hpp>

namespace engine {
class NavMeshAgent;
class SceneObject;
}  // namespace engine

namespace yandrel::InteractableReach {

// The margin keeps the point inside the range when the agent stops a hair short of it.
inline constexpr float REACH_MARGIN = 0.25f;
// Spacing of the walkable points tried around the interactable.
inline constexpr float SAMPLE_STEP = 0.1f;

// Empty when the player has no detector sphere or no walkable point in reach has a path.
std::optional<glm::vec3> NearestPointInReach(const engine::SceneObject& interactable, engine::NavMeshAgent& player);

}  // namespace yandrel::InteractableReach
