/*
 * Translates the tutorial's ability events into the enabled flags of the player's companion
 * components. The companions are looked up into handles, which the event handlers and
 * SetAllComponents then share. Subscriptions last from OnEnable to OnDisable, so an event raised
 * while this component is disabled changes nothing and is not caught up later.
 */
#include "game/player/PlayerComponentManagerBehaviour.h"

#include "engine/content/Registration.h"
#include "engine/object/SceneObject.h"
#include "game/core/EventAggregator.h"
#include "game/interaction/InteractableDetectorBehaviour.h"
#include "game/player/PlayerPathfindingBehaviour.h"
#include "game/player/PlayerRunningStateBehaviour.h"
#include "game/player/PlayerWalkingStateBehaviour.h"

YANDREL_REGISTER_COMPONENT(yandrel::PlayerComponentManagerBehaviour)

namespace yandrel {
namespace {

// An empty handle is skipped, so a player lacking one of the abilities can still have the others
// switched.
template <class T>
void Switch(const engine::Handle<T>& component, bool isEnabled) {
    if (T* c = component.get()) c->SetEnabled(isEnabled);
}

}  // namespace

// Refreshes all four handles from this component's own object; it touches nothing else, so running
// it more than once does no harm.
void PlayerComponentManagerBehaviour::FindComponents() {
    _destinationChangerBehaviour = object().GetComponent<PlayerPathfindingBehaviour>();
    _runningStateBehaviour = object().GetComponent<PlayerRunningStateBehaviour>();
    _walkingStateBehaviour = object().GetComponent<PlayerWalkingStateBehaviour>();
    _interactableDetectorBehaviour = object().GetComponent<InteractableDetectorBehaviour>();
}

void PlayerComponentManagerBehaviour::OnStart() { FindComponents(); }

// The path finding handle stands for all four: while it is set, enabling again skips the lookup.
void PlayerComponentManagerBehaviour::OnEnable() {
    // A tutorial step may switch abilities in the frame the level appears, before this
    // component's first frame; the companions are looked up here as well for that case.
    if (!_destinationChangerBehaviour) FindComponents();
    auto& events = EventAggregator::TutorialEvents;
    events.OnPlayerPathfindingSet.Subscribe<&PlayerComponentManagerBehaviour::SetDestinationChanging>(this);
    events.OnPlayerInteractableDetectionSet
        .Subscribe<&PlayerComponentManagerBehaviour::SetInteractableDetection>(this);
    events.OnPlayerWalkingSet.Subscribe<&PlayerComponentManagerBehaviour::SetWalking>(this);
    events.OnPlayerRunningSet.Subscribe<&PlayerComponentManagerBehaviour::SetRunning>(this);
}

// Mirrors OnEnable pair for pair; an event added there needs its counterpart here, or its handler
// would stay subscribed while the component is disabled.
void PlayerComponentManagerBehaviour::OnDisable() {
    auto& events = EventAggregator::TutorialEvents;
    events.OnPlayerPathfindingSet.Unsubscribe<&PlayerComponentManagerBehaviour::SetDestinationChanging>(this);
    events.OnPlayerInteractableDetectionSet
        .Unsubscribe<&PlayerComponentManagerBehaviour::SetInteractableDetection>(this);
    events.OnPlayerWalkingSet.Unsubscribe<&PlayerComponentManagerBehaviour::SetWalking>(this);
    events.OnPlayerRunningSet.Unsubscribe<&PlayerComponentManagerBehaviour::SetRunning>(this);
}

// Calls the handlers directly instead of raising the events, so it affects this player alone and
// works without the subscriptions, provided the handles have been filled.
void PlayerComponentManagerBehaviour::SetAllComponents(bool isEnabled) {
    SetDestinationChanging(isEnabled);
    SetInteractableDetection(isEnabled);
    SetWalking(isEnabled);
    SetRunning(isEnabled);
}

// Switching this off also ends a walk in progress, because the path finding's OnDisable sends the
// agent to its own next position.
void PlayerComponentManagerBehaviour::SetDestinationChanging(bool isEnabled) {
    Switch(_destinationChangerBehaviour, isEnabled);
}

void PlayerComponentManagerBehaviour::SetInteractableDetection(bool isEnabled) {
    Switch(_interactableDetectorBehaviour, isEnabled);
}

void PlayerComponentManagerBehaviour::SetWalking(bool isEnabled) { Switch(_walkingStateBehaviour, isEnabled); }

void PlayerComponentManagerBehaviour::SetRunning(bool isEnabled) { Switch(_runningStateBehaviour, isEnabled); }

}  // namespace yandrel
