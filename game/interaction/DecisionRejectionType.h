// How the player turned a decision down, as analytics reports it.
#pragma once

#include <string>

namespace yandrel {

struct DecisionRejectionType {
    static inline const std::string NO{"NO"};  // the decline button
    static inline const std::string X{"X"};    // the window closed without deciding
};

}  // namespace yandrel
