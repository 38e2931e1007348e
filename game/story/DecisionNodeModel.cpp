/*
 * Works out whether a decision is open from the WasAccepted flags of the nodes it links to
 * directly. Nothing is cached, so accepting one decision shows in its neighbours at the next call,
 * and cycles do no harm because links are not followed further.
 */
#include "game/story/DecisionNodeModel.h"

#include <algorithm>

namespace yandrel {

DecisionNodeModel::DecisionNodeModel(std::string id) : Id(std::move(id)) {}

bool DecisionNodeModel::IsBlocked() const {
    if (WasAccepted) return true;
    if (!WasAnyParentVisited()) return true;
    if (!AreAllRequiredDecisionsAccepted()) return true;
    return IsBlockedByAnyDecision();
}

bool DecisionNodeModel::IsTreeRootDecision() const { return ParentDecisions.empty(); }

bool DecisionNodeModel::WasAnyParentVisited() const {
    // A search over no parents finds nothing, so without this line a root would stay blocked.
    if (IsTreeRootDecision()) return true;
    return std::any_of(ParentDecisions.begin(), ParentDecisions.end(),
                       [](const DecisionNodeModel* p) { return p->WasAccepted; });
}

bool DecisionNodeModel::AreAllRequiredDecisionsAccepted() const {
    // True for an empty list: no requirements hold nothing back.
    return std::all_of(RequiredDecisions.begin(), RequiredDecisions.end(),
                       [](const DecisionNodeModel* r) { return r->WasAccepted; });
}

bool DecisionNodeModel::IsBlockedByAnyDecision() const {
    return std::any_of(BlockingDecisions.begin(), BlockingDecisions.end(),
                       [](const DecisionNodeModel* b) { return b->WasAccepted; });
}

std::string TraceValue(const DecisionNodeModel& node) { return "node(" + node.Id + ")"; }

}  // namespace yandrel
