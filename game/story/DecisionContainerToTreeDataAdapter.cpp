/*
 * Builds the decision graph in two passes over the raw entries: the first creates one node per id,
 * the second turns the ids in the three link lists into pointers between those nodes. The second
 * pass relies on what the first has checked, namely that the lists are present and the ids unique.
 * The first fault found throws, and the nodes built so far are then destroyed with the local map.
 */
#include "game/story/DecisionContainerToTreeDataAdapter.h"

#include <string_view>
#include <unordered_map>

#include "game/story/DecisionGraphException.h"

namespace yandrel {
namespace {

// "file: /DecisionData/3/ParentDecisions/0: message", the form of every content error, so
// that an author lands on the entry at fault.
std::string At(const std::string& source, size_t entry, const std::string& rest, const std::string& message) {
    return source + ": /DecisionData/" + std::to_string(entry) + rest + ": " + message;
}

}  // namespace

DecisionTreeDefinition::NodeMap DecisionContainerToTreeDataAdapter::Convert(
    const RawDecisionDataContainer& container, const std::string& source) {
    // An entry may name a decision that comes later in the file, so every node must exist before
    // any link is resolved.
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
        if (entry.Id.empty()) throw DecisionGraphException(At(source, index, "/Id", "the entry has no Id"));
        // Picks the first absent list in this order. A list that is present but empty passes: a
        // decision without parents is written with an empty ParentDecisions.
        const char* missing = !entry.ParentDecisions     ? "ParentDecisions"
                              : !entry.BlockingDecisions ? "BlockingDecisions"
                              : !entry.RequiredDecisions ? "RequiredDecisions"
                                                         : nullptr;
        if (missing) {
            throw DecisionGraphException(At(source, index, std::string("/") + missing,
                                            "decision " + entry.Id + " has no " + missing + " list"));
        }
        // Authors write the ids in order, so the place to insert is nearly always the end.
        const size_t before = nodes.size();
        // The hinted insert returns no success flag, so a repeated id shows only in the size
        // staying the same. With the ids A, B, A, the third insert leaves the size at 2 and the
        // error names entry 2, with entry 0 as the first.
        nodes.emplace_hint(nodes.end(), entry.Id, std::make_unique<DecisionNodeModel>(entry.Id));
        if (nodes.size() == before) {
            // This scan needs no bounds check, as it stops at the current entry at the latest.
            size_t first = 0;
            while ((*container.DecisionData)[first].Id != entry.Id) ++first;
            throw DecisionGraphException(At(source, index, "/Id",
                                            "the decision id " + entry.Id +
                                                " is given twice (first at /DecisionData/" +
                                                std::to_string(first) + ")"));
        }
        ++index;
    }
    return nodes;
}

void DecisionContainerToTreeDataAdapter::EstablishLinksInModels(const RawDecisionDataContainer& container,
                                                                DecisionTreeDefinition::NodeMap& nodes,
                                                                const std::string& source) {
    // Links are looked up by hash: the sorted map would compare ids over and over.
    std::unordered_map<std::string_view, DecisionNodeModel*> byId;
    byId.reserve(nodes.size());
    // The views point into the map's own keys, so the map must not lose entries while this index
    // is in use.
    for (const auto& [id, node] : nodes) byId.emplace(id, node.get());
    size_t index = 0;
    for (const RawDecisionNodeData& entry : *container.DecisionData) {
        DecisionNodeModel& node = *byId.at(entry.Id);
        const std::pair<const char*, const std::optional<std::vector<std::string>>*> lists[] = {
            {"ParentDecisions", &entry.ParentDecisions},
            {"BlockingDecisions", &entry.BlockingDecisions},
            {"RequiredDecisions", &entry.RequiredDecisions}};
        // Must keep the order of the lists above, because index k pairs each source list with its
        // target.
        std::vector<DecisionNodeModel*>* targets[] = {&node.ParentDecisions, &node.BlockingDecisions,
                                                      &node.RequiredDecisions};
        for (size_t k = 0; k < 3; ++k) {
            size_t position = 0;
            targets[k]->reserve((*lists[k].second)->size());
            for (const std::string& id : **lists[k].second) {
                auto it = byId.find(id);
                if (it == byId.end()) {
                    throw DecisionGraphException(
                        At(source, index, std::string("/") + lists[k].first + "/" + std::to_string(position),
                           "decision " + entry.Id + " names the unknown decision " + id + " in " +
                               lists[k].first));
                }
                // The pointer stays valid when the map is moved, since each node is held by its
                // own unique_ptr. An id repeated within one list is linked twice.
                targets[k]->push_back(it->second);
                ++position;
            }
        }
        ++index;
    }
}

}  // namespace yandrel
