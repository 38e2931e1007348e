// Graph editor storage: one decision node as placed in the editor.
#pragma once

#include <glm/vec2.hpp>
#include <string>

namespace yandrel {

struct DecisionNodeData {
    std::string Guid;
    std::string DecisionText;
    glm::vec2 Position{0.0f};
};

}  // namespace yandrel
