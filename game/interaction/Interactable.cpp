#include "game/interaction/Interactable.h"

#include <optional>

#include <glm/geometric.hpp>

#include "engine/navigation/NavMeshAgent.h"
#include "engine/object/SceneObject.h"
#include "engine/object/World.h"
#include "engine/physics/RaycastHit.h"
#include "game/core/EventAggregator.h"
#include "game/interaction/DecisionWindowBehaviour.h"
#include "game/interaction/DialogueWindowBehaviour.h"
#include "game/interaction/InteractableReach.h"
#include "game/player/IInputListener.h"
#include "game/player/PlayerExtensions.h"
#include "game/player/PlayerPathfindingBehaviour.h"

namespace yandrel {

bool Interactable::IsAnyInteractionWindowOpen(const engine::World& world) {
    return world.FindFirst<DecisionWindowBehaviour>() || world.FindFirst<DialogueWindowBehaviour>();
}

void Interactable::OnEnable() {
    EventAggregator::OnInteractableInRange.Subscribe<&Interactable::SetInteractivity>(this);
    EventAggregator::OnInteractableOutOfRange.Subscribe<&Interactable::DisableInteractivity>(this);
}

void Interactable::OnDisable() {
    _isWalkingToInteract = false;
    EventAggregator::OnInteractableInRange.Unsubscribe<&Interactable::SetInteractivity>(this);
    EventAggregator::OnInteractableOutOfRange.Unsubscribe<&Interactable::DisableInteractivity>(this);
}

IInputListener* Interactable::_inputListener() {
    return Extensions::GetInputListener();
}

bool Interactable::IsPartOfThisInteractable(const engine::SceneObject& detectedObject) const {
    return object().IsSelfOrAncestorOf(detectedObject);
}

void Interactable::SetInteractivity(engine::SceneObject& detectedObject) {
    if (!IsPartOfThisInteractable(detectedObject)) return;
    _isInteractable = true;
    UpdateMaterialBasedOnState();
}

void Interactable::DisableInteractivity(engine::SceneObject& detectedObject) {
    // Leaving any one collider clears it, even while another of this interactable's
    // colliders still overlaps the volume: in and out are not counted.
    if (IsPartOfThisInteractable(detectedObject)) _isInteractable = false;
}

bool Interactable::HasPlayerInteractedWithThis(bool& tapped) const {
    IInputListener* input = _inputListener();
    tapped = input && input->HasJustReceivedInput();
    if (!tapped) return false;
    engine::RaycastHit hit;
    return Extensions::RaycastScaledPointer(*input, hit) && hit.object &&
           IsPartOfThisInteractable(*hit.object);
}

void Interactable::OnUpdate() {
    bool tapped = false;
    if (!HasPlayerInteractedWithThis(tapped)) {
        if (_isWalkingToInteract) FollowWalkIntoRange(tapped);
        return;
    }
    _isWalkingToInteract = false;
    IInputListener* input = _inputListener();
    if (Extensions::IsPointerOverUi(world(), *input)) return;
    if (!_isInteractable) {
        WalkIntoRange();
        return;
    }
    // A window's full-screen blocker already keeps taps off the level; this also covers the
    // frame in which a window was opened and a window authored without one, so that one
    // open window can never be joined by a second.
    if (IsAnyInteractionWindowOpen(world())) return;
    StartInteraction();
}

void Interactable::WalkIntoRange() {
    PlayerPathfindingBehaviour* pathfinding = world().FindFirst<PlayerPathfindingBehaviour>();
    engine::NavMeshAgent* agent = pathfinding ? pathfinding->NavMeshAgent() : nullptr;
    if (!agent || !pathfinding->IsActiveAndEnabled()) return;
    const std::optional<glm::vec3> target = InteractableReach::NearestPointInReach(object(), *agent);
    if (!target || !pathfinding->SetDestinationForTap(*target)) return;
    _walkTarget = agent->destination();
    _isWalkingToInteract = true;
}

void Interactable::FollowWalkIntoRange(bool tapped) {
    PlayerPathfindingBehaviour* pathfinding = world().FindFirst<PlayerPathfindingBehaviour>();
    const engine::NavMeshAgent* agent = pathfinding ? pathfinding->NavMeshAgent() : nullptr;
    // Another tap, or anything else that gave the player another destination, ends the walk.
    if (tapped || !agent || glm::distance(agent->destination(), _walkTarget) > 0.001f) {
        _isWalkingToInteract = false;
        return;
    }
    const glm::vec3 at = agent->nextPosition();
    if (glm::distance(glm::vec3(at.x, 0.0f, at.z), glm::vec3(_walkTarget.x, 0.0f, _walkTarget.z)) > 0.01f) return;
    _isWalkingToInteract = false;
    // Arrived: the detector may be switched off (the tutorial), then nothing starts.
    if (!_isInteractable || IsAnyInteractionWindowOpen(world())) return;
    StartInteraction();
}

}  // namespace yandrel
