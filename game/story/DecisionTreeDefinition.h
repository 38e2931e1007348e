// The story's decision graph: decision id (compared exactly) to its node. The graph owns
// its nodes; the nodes' links point at each other.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "game/story/DecisionNodeModel.h"

namespace yandrel {

class DecisionTreeDefinition {
public:
    using NodeMap = std::map<std::string, std::unique_ptr<DecisionNodeModel>>;

    explicit DecisionTreeDefinition(NodeMap nodes) : nodes_(std::move(nodes)) {}

    // The node of that id; throws UnknownDecisionNodeIdException when there is none.
    DecisionNodeModel& Get(const std::string& id) const;
    const NodeMap& Nodes() const { return nodes_; }

private:
    NodeMap nodes_;
};

}  // namespace yandrel
