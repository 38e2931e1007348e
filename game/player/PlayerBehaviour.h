// The player's state selection: every frame it picks running (double tap), walking (tap) or,
// once the character stands at its destination, idle, and keeps the sound listener on the
// character. Disabling it is how the controls are locked while a window is open.
#pragma once

#include "engine/object/Component.h"
#include "engine/object/Handle.h"
#include "engine/navigation/NavMeshAgent.h"

namespace yandrel {

class PlayerIdleStateBehaviour;
class PlayerRunningStateBehaviour;
class PlayerWalkingStateBehaviour;

class PlayerBehaviour : public engine::Component {
public:
    engine::NavMeshAgent* NavMeshAgent() const { return _navMeshAgent.get(); }

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    bool IsAtDestination() const;

    engine::Handle<engine::NavMeshAgent> _navMeshAgent;
    engine::Handle<PlayerRunningStateBehaviour> _runningStateBehaviour;
    engine::Handle<PlayerWalkingStateBehaviour> _walkingStateBehaviour;
    engine::Handle<PlayerIdleStateBehaviour> _idleStateBehaviour;
};

}  // namespace yandrel
