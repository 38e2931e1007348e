/*
 * Between OnEnable and OnDisable two events drive this element. A beginning step goes to TrySetup,
 * which calls Setup on the component fetched in OnCreate when the goal matches; an accepted
 * decision calls Cleanup on it and then reports. A null handle skips only the setup or cleanup, so
 * the report is still raised.
 */
#include "game/tutorial/TutorialDecisionBehaviour.h"

#include "engine/content/Registration.h"
#include "engine/object/SceneObject.h"
#include "game/core/EventAggregator.h"
#include "game/tutorial/TutorialClickableSetupBehaviour.h"

YANDREL_REGISTER_COMPONENT(yandrel::TutorialDecisionBehaviour, YFIELD(_actionToAchieve))

namespace yandrel {

void TutorialDecisionBehaviour::OnCreate() { _setupBehaviour = object().GetComponent<TutorialClickableSetupBehaviour>(); }

void TutorialDecisionBehaviour::OnEnable() {
    EventAggregator::OnDecisionAccept
        .Subscribe<&TutorialDecisionBehaviour::MakeCleanupAndCompleteTutorialStep>(this);
    EventAggregator::TutorialEvents.OnTutorialStepBegin.Subscribe<&TutorialDecisionBehaviour::TrySetup>(this);
}

void TutorialDecisionBehaviour::OnDisable() {
    EventAggregator::OnDecisionAccept
        .Unsubscribe<&TutorialDecisionBehaviour::MakeCleanupAndCompleteTutorialStep>(this);
    EventAggregator::TutorialEvents.OnTutorialStepBegin.Unsubscribe<&TutorialDecisionBehaviour::TrySetup>(
        this);
}

void TutorialDecisionBehaviour::TrySetup(TutorialAction goal) {
    if (goal != _actionToAchieve) return;
    if (TutorialClickableSetupBehaviour* setup = _setupBehaviour.get()) setup->Setup();
}

void TutorialDecisionBehaviour::MakeCleanupAndCompleteTutorialStep(const std::string&) {
    // Whatever decision it was: the step sequence ignores an action that is not its goal.
    if (TutorialClickableSetupBehaviour* setup = _setupBehaviour.get()) setup->Cleanup();
    // Cleanup comes before the report, since the report can complete the step and lead on to the
    // next one's Setup.
    ReportActionDone();
}

}  // namespace yandrel
