// Graph editor data asset of the decision graph (the game reads the JSON story files).
#pragma once

#include <vector>

#include "game/story/DecisionNodeData.h"
#include "game/story/NodeLinkData.h"

namespace yandrel {

struct DecisionContainer {
    std::vector<yandrel::NodeLinkData> NodeLinks;
    std::vector<yandrel::DecisionNodeData> DecisionNodeData;
};

}  // namespace yandrel
