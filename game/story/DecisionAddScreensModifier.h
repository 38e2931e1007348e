// Writes the screen ids of the screens file into the nodes of the same id.
#pragma once

#include <string>

#include "game/story/DecisionTreeDefinition.h"
#include "game/story/RawDecisionScreensContainer.h"

namespace yandrel {

class DecisionAddScreensModifier {
public:
    // A later entry for the same id replaces the earlier one's values, with an error in the
    // log naming both entries. Throws DecisionGraphException for an id that is not a node.
    // Returns `treeData`.
    static DecisionTreeDefinition::NodeMap& Modify(DecisionTreeDefinition::NodeMap& treeData,
                                                   const RawDecisionScreensContainer& dcs,
                                                   const std::string& source = "screens file");
};

}  // namespace yandrel
