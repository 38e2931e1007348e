// The screens file ("ScreenData/screens_stage1"): screen information per decision.
#pragma once

#include <optional>
#include <vector>

#include "game/story/RawDecisionScreensData.h"

namespace yandrel {

struct RawDecisionScreensContainer {
    std::optional<std::vector<RawDecisionScreensData>> DecisionScreensData;
};

}  // namespace yandrel
