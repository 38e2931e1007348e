// One decision of the story graph, its links to other decisions of the same graph, and the
// rule that tells whether the player may accept it now.
#pragma once

#include <string>
#include <vector>

namespace yandrel {

class DecisionNodeModel {
public:
    explicit DecisionNodeModel(std::string id);

    std::string Id;
    std::string CurrentLevelScreenId;
    std::string NextLevelScreenId;
    std::string NextComicsScreenId;
    // Non-owning: the nodes belong to the graph, and links may form cycles.
    std::vector<DecisionNodeModel*> ParentDecisions;
    std::vector<DecisionNodeModel*> RequiredDecisions;
    std::vector<DecisionNodeModel*> BlockingDecisions;
    bool WasAccepted = false;

    // Blocked = accepted already, or (not a root and no parent accepted), or some required
    // decision not accepted, or some blocking decision accepted.
    bool IsBlocked() const;
    bool IsTreeRootDecision() const;
    bool WasAnyParentVisited() const;
    bool AreAllRequiredDecisionsAccepted() const;
    bool IsBlockedByAnyDecision() const;
};

// In an event trace line: "node(ID)".
std::string TraceValue(const DecisionNodeModel& node);

}  // namespace yandrel
