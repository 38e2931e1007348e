#include "game/story/DecisionAddScreensModifier.h"

#include <string_view>
#include <unordered_map>

#include "engine/base/Log.h"
#include "game/story/DecisionGraphException.h"

namespace yandrel {

DecisionTreeDefinition::NodeMap& DecisionAddScreensModifier::Modify(DecisionTreeDefinition::NodeMap& treeData,
                                                                    const RawDecisionScreensContainer& dcs,
                                                                    const std::string& source) {
    if (!dcs.DecisionScreensData)
        throw DecisionGraphException(source + ": the key DecisionScreensData is missing");
    // By hash: the sorted map would compare ids over and over. Each node remembers the entry
    // that first gave its screens.
    struct Target {
        DecisionNodeModel* node;
        size_t firstEntry;
    };
    constexpr size_t kNone = static_cast<size_t>(-1);
    std::unordered_map<std::string_view, Target> byId;
    byId.reserve(treeData.size());
    for (const auto& [id, node] : treeData) byId.emplace(id, Target{node.get(), kNone});
    size_t index = 0;
    for (const RawDecisionScreensData& entry : *dcs.DecisionScreensData) {
        const auto where = [&] {
            return source + ": /DecisionScreensData/" + std::to_string(index) + "/Id: ";
        };
        auto it = byId.find(entry.Id);
        if (it == byId.end()) {
            throw DecisionGraphException(where() + "screens are given for the unknown decision \"" +
                                         entry.Id + "\"");
        }
        // Two entries for one decision are almost always a copy-and-paste slip; the later one
        // wins, as it always has, but an author must hear of it.
        if (it->second.firstEntry != kNone) {
            engine::Log::Error("DecisionAddScreensModifier.Modify(): " + where() + "the decision \"" +
                               entry.Id + "\" has screens at /DecisionScreensData/" +
                               std::to_string(it->second.firstEntry) +
                               " already; this later entry replaces them");
        } else {
            it->second.firstEntry = index;
        }
        DecisionNodeModel& node = *it->second.node;
        node.CurrentLevelScreenId = entry.CurrentLevelScreenId;
        node.NextLevelScreenId = entry.NextLevelScreenId;
        node.NextComicsScreenId = entry.NextComicsScreenId;
        ++index;
    }
    return treeData;
}

}  // namespace yandrel
