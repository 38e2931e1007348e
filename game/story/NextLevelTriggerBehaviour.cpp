/*
 * While enabled, listens for accepted decisions and runs a LoadNextLevelCommand built from this
 * trigger once its own decision is among them.
 */
#include "game/story/NextLevelTriggerBehaviour.h"

#include "engine/content/Registration.h"
#include "engine/object/SceneObject.h"
#include "game/core/EventAggregator.h"
#include "game/interaction/DecisionNodeBehaviour.h"
#include "game/story/LoadNextLevelCommand.h"

YANDREL_REGISTER_COMPONENT(yandrel::NextLevelTriggerBehaviour)

namespace yandrel {

void NextLevelTriggerBehaviour::OnEnable() {
    EventAggregator::OnDecisionAccept.Subscribe<&NextLevelTriggerBehaviour::OnDecisionAccept>(this);
}

void NextLevelTriggerBehaviour::OnDisable() {
    EventAggregator::OnDecisionAccept.Unsubscribe<&NextLevelTriggerBehaviour::OnDecisionAccept>(this);
}

void NextLevelTriggerBehaviour::OnDecisionAccept(const std::string& decisionId) {
    // The event carries only an id, so the trigger compares it with the decision node on its own
    // object; without such a node it does nothing.
    const DecisionNodeBehaviour* node = object().GetComponent<DecisionNodeBehaviour>();
    if (node && node->Id() == decisionId) LoadNextLevelCommand(*this).Execute();
}

}  // namespace yandrel
