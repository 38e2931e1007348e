#include "game/story/DecisionContainerToTreeDataAdapter.h"

#include "game/story/DecisionGraphException.h"

namespace yandrel {

DecisionTreeDefinition::NodeMap DecisionContainerToTreeDataAdapter::Convert(const RawDecisionDataContainer& container,
                                                                            const std::string& source) {
    DecisionTreeDefinition::NodeMap nodes = CreateIdDecisionModelPairs(container, source);
    EstablishLinksInModels(container, nodes, source);
    return nodes;
}

DecisionTreeDefinition::NodeMap DecisionContainerToTreeDataAdapter::CreateIdDecisionModelPairs(
    const RawDecisionDataContainer& container, const std::string& source) {
    if (!container.DecisionData) throw DecisionGraphException(source + ": the key DecisionData is missing");
    DecisionTreeDefinition::NodeMap nodes;
    size_t index = 0;
    for (const RawDecisionNodeData& entry : *container.DecisionData) {
        if (entry.Id.empty()) {
            throw DecisionGraphException(source + ": DecisionData entry " + std::to_string(index) + " has no Id");
        }
        const char* missing = !entry.ParentDecisions     ? "ParentDecisions"
                              : !entry.BlockingDecisions ? "BlockingDecisions"
                              : !entry.RequiredDecisions ? "RequiredDecisions"
                                                         : nullptr;
        if (missing) throw DecisionGraphException(source + ": decision " + entry.Id + " has no " + missing + " list");
        if (!nodes.emplace(entry.Id, std::make_unique<DecisionNodeModel>(entry.Id)).second) {
            throw DecisionGraphException(source + ": the decision id " + entry.Id + " is given twice");
        }
        ++index;
    }
    return nodes;
}

void DecisionContainerToTreeDataAdapter::EstablishLinksInModels(const RawDecisionDataContainer& container,
                                                                DecisionTreeDefinition::NodeMap& nodes,
                                                                const std::string& source) {
    for (const RawDecisionNodeData& entry : *container.DecisionData) {
        DecisionNodeModel& node = *nodes.at(entry.Id);
        const std::pair<const char*, const std::optional<std::vector<std::string>>*> lists[] = {
            {"ParentDecisions", &entry.ParentDecisions},
            {"BlockingDecisions", &entry.BlockingDecisions},
            {"RequiredDecisions", &entry.RequiredDecisions}};
        std::vector<DecisionNodeModel*>* targets[] = {&node.ParentDecisions, &node.BlockingDecisions,
                                                      &node.RequiredDecisions};
        for (size_t k = 0; k < 3; ++k) {
            for (const std::string& id : **lists[k].second) {
                auto it = nodes.find(id);
                if (it == nodes.end()) {
                    throw DecisionGraphException(source + ": decision " + entry.Id + " names the unknown decision " +
                                                 id + " in " + lists[k].first);
                }
                targets[k]->push_back(it->second.get());
            }
        }
    }
}

}  // namespace yandrel
