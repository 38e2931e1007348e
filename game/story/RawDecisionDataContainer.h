// The decisions file ("DecisionData/decisions_stage1"): every decision node, in file order.
#pragma once

#include <optional>
#include <vector>

#include "game/story/RawDecisionNodeData.h"

namespace yandrel {

struct RawDecisionDataContainer {
    std::optional<std::vector<RawDecisionNodeData>> DecisionData;
};

}  // namespace yandrel
