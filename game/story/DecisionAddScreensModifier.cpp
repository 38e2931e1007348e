#include "game/story/DecisionAddScreensModifier.h"

#include "game/story/DecisionGraphException.h"

namespace yandrel {

DecisionTreeDefinition::NodeMap& DecisionAddScreensModifier::Modify(DecisionTreeDefinition::NodeMap& treeData,
                                                                    const RawDecisionScreensContainer& dcs,
                                                                    const std::string& source) {
    if (!dcs.DecisionScreensData) throw DecisionGraphException(source + ": the key DecisionScreensData is missing");
    for (const RawDecisionScreensData& entry : *dcs.DecisionScreensData) {
        auto it = treeData.find(entry.Id);
        if (it == treeData.end()) {
            throw DecisionGraphException(source + ": screens are given for the unknown decision \"" + entry.Id + "\"");
        }
        DecisionNodeModel& node = *it->second;
        node.CurrentLevelScreenId = entry.CurrentLevelScreenId;
        node.NextLevelScreenId = entry.NextLevelScreenId;
        node.NextComicsScreenId = entry.NextComicsScreenId;
    }
    return treeData;
}

}  // namespace yandrel
