// One entry of the screens file: the screens that follow a decision. Absent or null values
// read as empty texts.
#pragma once

#include <string>

namespace yandrel {

struct RawDecisionScreensData {
    std::string Id;
    std::string CurrentLevelScreenId;
    std::string NextLevelScreenId;
    std::string NextComicsScreenId;
};

}  // namespace yandrel
