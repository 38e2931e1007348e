/*
 * OnCreate looks up the setup component on the same object, and the two event handlers share it.
 * TrySetup filters step beginnings by this element's action, while the end of a dialogue is taken
 * without such a check. Both subscriptions last from OnEnable to OnDisable.
 */
#include "game/tutorial/TutorialDialogueBehaviour.h"

#include "engine/content/Registration.h"
#include "engine/object/SceneObject.h"
#include "game/core/EventAggregator.h"
#include "game/tutorial/TutorialClickableSetupBehaviour.h"

YANDREL_REGISTER_COMPONENT(yandrel::TutorialDialogueBehaviour, YFIELD(_actionToAchieve))

namespace yandrel {

void TutorialDialogueBehaviour::OnCreate() { _setupBehaviour = object().GetComponent<TutorialClickableSetupBehaviour>(); }

void TutorialDialogueBehaviour::OnEnable() {
    EventAggregator::OnDialogueEnded.Subscribe<&TutorialDialogueBehaviour::CompleteTutorialStep>(this);
    EventAggregator::TutorialEvents.OnTutorialStepBegin.Subscribe<&TutorialDialogueBehaviour::TrySetup>(this);
}

void TutorialDialogueBehaviour::OnDisable() {
    EventAggregator::OnDialogueEnded.Unsubscribe<&TutorialDialogueBehaviour::CompleteTutorialStep>(this);
    EventAggregator::TutorialEvents.OnTutorialStepBegin.Unsubscribe<&TutorialDialogueBehaviour::TrySetup>(
        this);
}

void TutorialDialogueBehaviour::TrySetup(TutorialAction goal) {
    if (goal != _actionToAchieve) return;
    if (TutorialClickableSetupBehaviour* setup = _setupBehaviour.get()) setup->Setup();
}

void TutorialDialogueBehaviour::CompleteTutorialStep() {
    // Every closing of a dialogue window counts, whoever was talked to.
    if (TutorialClickableSetupBehaviour* setup = _setupBehaviour.get()) setup->Cleanup();
    // The report is raised even when no setup component was found. It follows Cleanup because a
    // matching step answers it by completing, which can bring the next step's Setup.
    ReportActionDone();
}

}  // namespace yandrel
