// Turns taps on walkable ground into new destinations of the player's navigation agent and
// shows the tap marker there. Taps closer together than DEST_CHANGE_COOLDOWN of game time
// are dropped, so the two taps of a double tap move the destination once. While the controls
// are locked (the player's state selection is off behind a window) taps set nothing: no state
// would give the character a speed to go there. Disabling it stops the character where it is.
#pragma once

#include "engine/object/Component.h"
#include "engine/object/Handle.h"
#include "engine/navigation/NavMeshAgent.h"

namespace yandrel {

class PlayerBehaviour;
class PlayerRunningStateBehaviour;
class PlayerWalkingStateBehaviour;

class PlayerPathfindingBehaviour : public engine::Component {
public:
    engine::NavMeshAgent* NavMeshAgent() const { return _navMeshAgent.get(); }
    // For a tap of this frame that landed on something the player walks up to (an
    // interactable out of range): sets the destination to `point` as a tap on the ground there
    // would, under the same rules (this ability and the tapped state switched on, the controls
    // free, the cooldown), and shows the tap marker. False when the tap moves nothing.
    bool SetDestinationForTap(const glm::vec3& point);

protected:
    void OnStart() override;
    void OnUpdate() override;
    void OnDisable() override;

private:
    bool IsTapMovingThePlayer();
    void MoveTo(const glm::vec3& point);
    // The tapped point when the tap landed on walkable ground outside the interface.
    bool TryGetWalkablePoint(glm::vec3& point);

    engine::Handle<engine::NavMeshAgent> _navMeshAgent;
    engine::Handle<PlayerBehaviour> _playerBehaviour;
    engine::Handle<PlayerWalkingStateBehaviour> _walkingState;
    engine::Handle<PlayerRunningStateBehaviour> _runningState;
    float _lastChangeTime = 1.0f;
    static constexpr float DEST_CHANGE_COOLDOWN = 0.2f;
};

}  // namespace yandrel
