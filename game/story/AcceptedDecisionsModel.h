// The ids of the decisions accepted in the current play-through, in order of acceptance.
// Replaced with an empty list whenever an in-game scene starts.
#pragma once

#include <string>
#include <vector>

namespace yandrel {

class AcceptedDecisionsModel {
public:
    static inline std::vector<std::string> AcceptedDecisionsId;

    static void InitModel() { AcceptedDecisionsId = std::vector<std::string>(); }
};

}  // namespace yandrel
