/*
 * Sends the navigation agent to tapped ground. OnUpdate finds the point with its own ray, while
 * SetDestinationForTap takes one from the caller; both require a triggering tap and an elapsed
 * cooldown, and both end in MoveTo. That resets the shared timer, so whichever moves the agent
 * first holds the other off for the cooldown.
 */
#include "game/player/PlayerPathfindingBehaviour.h"

#include "engine/content/Registration.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/object/SceneObject.h"
#include "engine/object/Time.h"
#include "engine/physics/Physics.h"
#include "game/core/Main.h"
#include "game/core/PhysicsLayerIndex.h"
#include "game/player/ChangeTapCommand.h"
#include "game/player/PlayerBehaviour.h"
#include "game/player/PlayerExtensions.h"
#include "game/player/PlayerRunningStateBehaviour.h"
#include "game/player/PlayerWalkingStateBehaviour.h"

YANDREL_REGISTER_COMPONENT(yandrel::PlayerPathfindingBehaviour)

namespace yandrel {

void PlayerPathfindingBehaviour::OnStart() {
    _navMeshAgent = object().GetComponent<engine::NavMeshAgent>();
    _playerBehaviour = object().GetComponent<PlayerBehaviour>();
    _walkingState = object().GetComponent<PlayerWalkingStateBehaviour>();
    _runningState = object().GetComponent<PlayerRunningStateBehaviour>();
    // Starts the timer at a full second instead of zero, so the first tap need not wait out a
    // cooldown of up to that length.
    _lastChangeTime = 1.0f;
}

// Writes the point only when it returns true.
bool PlayerPathfindingBehaviour::TryGetWalkablePoint(glm::vec3& point) {
    IInputListener* input = Extensions::GetInputListener();
    if (!input) return false;
    engine::RaycastHit hit;
    if (!Extensions::RaycastScaledPointer(*input, hit)) return false;
    const int layer = hit.object->layer();
    // The first collider decides: a wall or a hidden area in front of the floor blocks the tap.
    if (layer != ToInt(PhysicsLayerIndex::Default) && layer != ToInt(PhysicsLayerIndex::TutorialFloor)) return false;
    if (Extensions::IsPointerOverUi(world(), *input)) return false;
    point = hit.point;
    return true;
}

bool PlayerPathfindingBehaviour::IsTapMovingThePlayer() {
    // Behind a window the state selection is off: a destination set now would not be walked
    // to after the window closes, and its marker would stay.
    const bool locked = _playerBehaviour && !_playerBehaviour->enabled();
    if (locked) return false;
    if (_walkingState && _walkingState->IsTriggered()) return true;
    return _runningState && _runningState->IsTriggered();
}

// Callers check the agent first. Height is dropped, so a tap at (3, 0.4, 5) aims for (3, 0, 5),
// and the command gets the destination as the agent reports it.
void PlayerPathfindingBehaviour::MoveTo(const glm::vec3& point) {
    _navMeshAgent->SetDestination({point.x, 0.0f, point.z});
    ChangeTapCommand(world(), _navMeshAgent->destination()).Execute();
    _lastChangeTime = 0.0f;
}

void PlayerPathfindingBehaviour::OnUpdate() {
    const bool triggered = IsTapMovingThePlayer();
    glm::vec3 point;
    // The cooldown is tested last, so the ray is cast for a triggering tap even while it runs.
    if (triggered && _navMeshAgent && TryGetWalkablePoint(point) && _lastChangeTime >= DEST_CHANGE_COOLDOWN)
        MoveTo(point);
    _lastChangeTime += engine::Time::DeltaTime();
}

// Neither casts a ray nor tests the interface: the point is taken as given. False means the
// destination is unchanged.
bool PlayerPathfindingBehaviour::SetDestinationForTap(const glm::vec3& point) {
    if (!IsActiveAndEnabled() || !_navMeshAgent || _lastChangeTime < DEST_CHANGE_COOLDOWN) return false;
    if (!IsTapMovingThePlayer()) return false;
    MoveTo(point);
    return true;
}

// Without this the agent would keep walking to its last destination after the ability is switched
// off.
void PlayerPathfindingBehaviour::OnDisable() {
    engine::NavMeshAgent* agent = _navMeshAgent.get();
    if (agent && agent->IsActiveAndEnabled()) agent->SetDestination(agent->nextPosition());
}

}  // namespace yandrel
