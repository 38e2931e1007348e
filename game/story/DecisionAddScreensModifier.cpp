/*
 * Walks the screen entries in file order and copies their three screen ids into the node with the
 * same id. The nodes must exist already: an id that is not found is an error, and no node is
 * created here. A throw leaves the entries before the failing one written in the map.
 */
#include "game/story/DecisionAddScreensModifier.h"

#include <map>

#include "engine/base/Log.h"
#include "game/story/DecisionGraphException.h"

namespace yandrel {

DecisionTreeDefinition::NodeMap& DecisionAddScreensModifier::Modify(DecisionTreeDefinition::NodeMap& treeData,
                                                                    const RawDecisionScreensContainer& dcs,
                                                                    const std::string& source) {
    if (!dcs.DecisionScreensData)
        throw DecisionGraphException(source + ": the key DecisionScreensData is missing");
    // Remembers where each id came first. emplace never overwrites, so for one id at positions 0,
    // 2 and 5 both later entries are reported against 0.
    std::map<std::string, size_t> firstEntry;
    size_t index = 0;
    for (const RawDecisionScreensData& entry : *dcs.DecisionScreensData) {
        const std::string where = source + ": /DecisionScreensData/" + std::to_string(index) + "/Id: ";
        auto it = treeData.find(entry.Id);
        if (it == treeData.end()) {
            throw DecisionGraphException(where + "screens are given for the unknown decision \"" + entry.Id +
                                         "\"");
        }
        // Two entries for one decision are almost always a copy-and-paste slip; the later one
        // wins, as it always has, but an author must hear of it.
        if (const auto [first, added] = firstEntry.emplace(entry.Id, index); !added) {
            engine::Log::Error("DecisionAddScreensModifier.Modify(): " + where + "the decision \"" +
                               entry.Id + "\" has screens at /DecisionScreensData/" +
                               std::to_string(first->second) + " already; this later entry replaces them");
        }
        DecisionNodeModel& node = *it->second;
        // All three ids are overwritten, so an id left empty in a later entry also clears the
        // earlier one.
        node.CurrentLevelScreenId = entry.CurrentLevelScreenId;
        node.NextLevelScreenId = entry.NextLevelScreenId;
        node.NextComicsScreenId = entry.NextComicsScreenId;
        ++index;
    }
    return treeData;
}

}  // namespace yandrel
