// Graph editor data asset of the screen graph (the game reads the JSON story files).
#pragma once

#include <vector>

#include "game/story/NodeLinkData.h"
#include "game/story/ScreenNodeData.h"

namespace yandrel {

struct ScreenContainer {
    std::vector<yandrel::NodeLinkData> NodeLinks;
    std::vector<yandrel::ScreenNodeData> ScreenNodeData;
};

}  // namespace yandrel
