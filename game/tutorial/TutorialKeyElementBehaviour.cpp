/*
 * Hands the element's own action to the steps, which compare it with their goal.
 */
#include "game/tutorial/TutorialKeyElementBehaviour.h"

#include "game/core/EventAggregator.h"

namespace yandrel {

void TutorialKeyElementBehaviour::ReportActionDone() const {
    EventAggregator::TutorialEvents.OnTutorialActionDone.Raise(_actionToAchieve);
}

}  // namespace yandrel
