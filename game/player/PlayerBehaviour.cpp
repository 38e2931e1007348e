/*
 * Selects the player's state once a frame from the companion components on the same object.
 * Running is tested before walking, so a press that triggers both starts a run; idle is considered
 * only when neither is taken. The states do the actual work in SetAsCurrentState.
 */
#include "game/player/PlayerBehaviour.h"

#include <glm/geometric.hpp>

#include "engine/content/Registration.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/object/SceneObject.h"
#include "game/core/AppContext.h"
#include "game/core/Main.h"
#include "game/player/DisableTapCommand.h"
#include "game/player/PlayerExtensions.h"
#include "game/player/PlayerIdleStateBehaviour.h"
#include "game/player/PlayerRunningStateBehaviour.h"
#include "game/player/PlayerWalkingStateBehaviour.h"
#include "game/presentation/SoundManager.h"

YANDREL_REGISTER_COMPONENT(yandrel::PlayerBehaviour)

namespace yandrel {
namespace {

// Within 0.00001 units: the agent comes to rest exactly on its destination.
constexpr float kArrivedSquaredDistance = 9.9999994e-11f;

}  // namespace

// A companion that is missing leaves its handle empty, and OnUpdate then skips that state.
void PlayerBehaviour::OnStart() {
    _navMeshAgent = object().GetComponent<engine::NavMeshAgent>();
    _runningStateBehaviour = object().GetComponent<PlayerRunningStateBehaviour>();
    _walkingStateBehaviour = object().GetComponent<PlayerWalkingStateBehaviour>();
    _idleStateBehaviour = object().GetComponent<PlayerIdleStateBehaviour>();
    // The character starts standing where the level placed it.
    if (_navMeshAgent) _navMeshAgent->SetDestination(transform().position());
}

bool PlayerBehaviour::IsAtDestination() const {
    if (!_navMeshAgent) return false;
    const glm::vec3 d = transform().position() - _navMeshAgent->destination();
    // Compares squared lengths and so needs no root: a gap of 0.001 units gives 0.000001, still
    // well above the limit, so the character is not there yet.
    return glm::dot(d, d) < kArrivedSquaredDistance;
}

void PlayerBehaviour::OnUpdate() {
    AppContext* context = Main::AppContext();
    if (context && context->SoundManager) {
        if (engine::SceneObject* listener = context->SoundManager->AudioListenerObject.get())
            listener->transform().SetPosition(transform().position());
    }
    // Null outside the in-game scene. It is dereferenced only after a state reports a trigger, so
    // no state may trigger without an input source.
    IInputListener* input = Extensions::GetInputListener();
    if (_runningStateBehaviour && _runningStateBehaviour->IsTriggered() &&
        !Extensions::IsPointerOverUi(world(), *input)) {
        _runningStateBehaviour->SetAsCurrentState();
    } else if (_walkingStateBehaviour && _walkingStateBehaviour->IsTriggered() &&
               !Extensions::IsPointerOverUi(world(), *input)) {
        _walkingStateBehaviour->SetAsCurrentState();
    } else if (IsAtDestination()) {
        // Runs on every frame spent standing still, not just on arrival, so the idle state and the
        // command must both bear being repeated.
        if (_idleStateBehaviour) _idleStateBehaviour->SetAsCurrentState();
        DisableTapCommand(world()).Execute();
    }
}

}  // namespace yandrel
