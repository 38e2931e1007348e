// Lets the tutorial switch the player's abilities one by one: changing the destination by
// tapping, walking, running and detecting interactables.
#pragma once

#include "engine/object/Component.h"
#include "engine/object/Handle.h"

namespace yandrel {

class InteractableDetectorBehaviour;
class PlayerPathfindingBehaviour;
class PlayerRunningStateBehaviour;
class PlayerWalkingStateBehaviour;

class PlayerComponentManagerBehaviour : public engine::Component {
public:
    // Path finding, interactable detector, walking, running, in that order; for binding to a
    // control or an animation event when a scene is authored.
    void SetAllComponents(bool isEnabled);

protected:
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void FindComponents();
    void SetDestinationChanging(bool isEnabled);
    void SetInteractableDetection(bool isEnabled);
    void SetWalking(bool isEnabled);
    void SetRunning(bool isEnabled);

    engine::Handle<PlayerPathfindingBehaviour> _destinationChangerBehaviour;
    engine::Handle<PlayerRunningStateBehaviour> _runningStateBehaviour;
    engine::Handle<PlayerWalkingStateBehaviour> _walkingStateBehaviour;
    engine::Handle<InteractableDetectorBehaviour> _interactableDetectorBehaviour;
};

}  // namespace yandrel
