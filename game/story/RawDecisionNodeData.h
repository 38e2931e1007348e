// One entry of the decisions file as written there.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace yandrel {

struct RawDecisionNodeData {
    std::string Id;
    std::optional<std::vector<std::string>> ParentDecisions;
    std::optional<std::vector<std::string>> BlockingDecisions;
    std::optional<std::vector<std::string>> RequiredDecisions;
};

}  // namespace yandrel
