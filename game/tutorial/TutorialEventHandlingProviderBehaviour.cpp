/*
 * Passes four switches on as four separate events, with the flag unchanged. No state is kept, so a
 * repeated call raises its event again. TutorialStepBeginBehaviour looks this component up on its
 * own object and calls it for its preconditions before announcing the goal.
 */
#include "game/tutorial/TutorialEventHandlingProviderBehaviour.h"

#include "engine/content/Registration.h"
#include "game/core/EventAggregator.h"

YANDREL_REGISTER_COMPONENT(yandrel::TutorialEventHandlingProviderBehaviour)

namespace yandrel {

void TutorialEventHandlingProviderBehaviour::SetPlayerPathfindingActive(bool isActive) {
    EventAggregator::TutorialEvents.OnPlayerPathfindingSet.Raise(isActive);
}

void TutorialEventHandlingProviderBehaviour::SetPlayerRunningActive(bool isActive) {
    EventAggregator::TutorialEvents.OnPlayerRunningSet.Raise(isActive);
}

void TutorialEventHandlingProviderBehaviour::SetPlayerWalkingActive(bool isActive) {
    EventAggregator::TutorialEvents.OnPlayerWalkingSet.Raise(isActive);
}

void TutorialEventHandlingProviderBehaviour::SetPlayerInteractableDetectionActive(bool isActive) {
    EventAggregator::TutorialEvents.OnPlayerInteractableDetectionSet.Raise(isActive);
}

}  // namespace yandrel
