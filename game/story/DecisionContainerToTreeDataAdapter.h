// Turns the decisions file into linked decision nodes.
#pragma once

#include <string>

#include "game/story/DecisionTreeDefinition.h"
#include "game/story/RawDecisionDataContainer.h"

namespace yandrel {

class DecisionContainerToTreeDataAdapter {
public:
    // `source` names the file in error messages. Throws DecisionGraphException.
    static DecisionTreeDefinition::NodeMap Convert(const RawDecisionDataContainer& container,
                                                   const std::string& source = "decisions file");

private:
    static DecisionTreeDefinition::NodeMap CreateIdDecisionModelPairs(const RawDecisionDataContainer& container,
                                                                      const std::string& source);
    static void EstablishLinksInModels(const RawDecisionDataContainer& container, DecisionTreeDefinition::NodeMap& nodes,
                                       const std::string& source);
};

}  // namespace yandrel
