/*
 * Carries one step from its loading to its completion. The step-loaded event applies the
 * preconditions through the handler on the same object, then raises the goal, which key elements
 * compare with their own action. Their report comes back through OnTutorialActionDone, and a match
 * raises OnTutorialStepCompleted, on which the window moves on.
 */
#include "game/tutorial/TutorialStepBeginBehaviour.h"

#include "engine/base/Log.h"
#include "engine/content/Registration.h"
#include "engine/object/SceneObject.h"
#include "game/core/EventAggregator.h"
#include "game/tutorial/TutorialEventHandlingProviderBehaviour.h"

YANDREL_REGISTER_COMPONENT(yandrel::TutorialStepBeginBehaviour, YFIELD(_stepGoal), YFIELD(_playerComponentPreconditions))

namespace yandrel {

void TutorialStepBeginBehaviour::OnEnable() {
    // Fetched before the subscriptions, whose handlers rely on it.
    _eventHandler = object().GetComponent<TutorialEventHandlingProviderBehaviour>();
    auto& events = EventAggregator::TutorialEvents;
    events.OnTutorialStepLoaded
        .Subscribe<&TutorialStepBeginBehaviour::SetupPlayerComponentsAndBeginTutorialStep>(this);
    events.OnTutorialActionDone.Subscribe<&TutorialStepBeginBehaviour::CompleteStepIfGoalWasAchieved>(this);
}

void TutorialStepBeginBehaviour::OnDisable() {
    auto& events = EventAggregator::TutorialEvents;
    events.OnTutorialStepLoaded
        .Unsubscribe<&TutorialStepBeginBehaviour::SetupPlayerComponentsAndBeginTutorialStep>(this);
    events.OnTutorialActionDone.Unsubscribe<&TutorialStepBeginBehaviour::CompleteStepIfGoalWasAchieved>(this);
}

void TutorialStepBeginBehaviour::SetupPlayerComponentsAndBeginTutorialStep() {
    for (const TutorialPlayerComponentOptions& entry : _playerComponentPreconditions) ApplyToPlayerComponent(entry);
    // Raised after the preconditions, so that the abilities are announced before key elements
    // prepare the goal. If the list names one ability twice, its later entry is raised last.
    EventAggregator::TutorialEvents.OnTutorialStepBegin.Raise(_stepGoal);
}

void TutorialStepBeginBehaviour::ApplyToPlayerComponent(const TutorialPlayerComponentOptions& entry) {
    // Any state other than Enabled switches the ability off.
    const bool flag = entry.ComponentState == ComponentState::Enabled;
    TutorialEventHandlingProviderBehaviour* handler = _eventHandler.get();
    if (!handler) {
        engine::Log::Error("TutorialStepBeginBehaviour.ApplyToPlayerComponent(): " + object().Path() +
                           " has no TutorialEventHandlingProviderBehaviour");
        // Only this entry is skipped: the caller goes on, logs again for the next one and still
        // begins the step.
        return;
    }
    switch (entry.PlayerComponent) {
        case PlayerComponent::InteractableDetection: handler->SetPlayerInteractableDetectionActive(flag); return;
        case PlayerComponent::Pathfinding: handler->SetPlayerPathfindingActive(flag); return;
        case PlayerComponent::Walking: handler->SetPlayerWalkingActive(flag); return;
        case PlayerComponent::Running: handler->SetPlayerRunningActive(flag); return;
    }
    // Reached only by a value without a case, since each case returns.
    engine::Log::Error("TutorialStepBeginBehaviour.ApplyToPlayerComponent(): Missing implementation for " +
                       PlayerComponentName(entry.PlayerComponent) + " in PlayerComponent");
}

void TutorialStepBeginBehaviour::CompleteStepIfGoalWasAchieved(TutorialAction doneAction) {
    // Reports of other actions are dropped here, so key elements may report without knowing which
    // step is current.
    if (doneAction == _stepGoal) EventAggregator::TutorialEvents.OnTutorialStepCompleted.Raise();
}

}  // namespace yandrel
