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

    // Reads both story files and links their nodes. Throws DecisionGraphException for any
    // fault in them; nothing is returned then.
    static std::unique_ptr<DecisionTreeDefinition> InitFrom(const std::string& pathToDecisionGraphFile,
                                                            const std::string& pathToScreenGraphFile);

    // The node of that id; throws UnknownDecisionNodeIdException when there is none.
    DecisionNodeModel& Get(const std::string& id) const;
    const NodeMap& Nodes() const { return nodes_; }

private:
    explicit DecisionTreeDefinition(NodeMap nodes) : nodes_(std::move(nodes)) {}

    NodeMap nodes_;
};

}  // namespace yandrel
