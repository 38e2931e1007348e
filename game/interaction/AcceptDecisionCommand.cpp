/*
 * Carries out an accepted decision; the node and the shared id list are updated before the event,
 * so its listeners already find the decision accepted.
 */
#include "game/interaction/AcceptDecisionCommand.h"

#include "game/core/EventAggregator.h"
#include "game/story/AcceptedDecisionsModel.h"
#include "game/story/DecisionNodeModel.h"

namespace yandrel {

void AcceptDecisionCommand::Execute() {
    _decisionNodeModel.WasAccepted = true;
    AcceptedDecisionsModel::AcceptedDecisionsId.push_back(_decisionNodeModel.Id);
    EventAggregator::OnDecisionAccept.Raise(_decisionNodeModel.Id);
}

}  // namespace yandrel
