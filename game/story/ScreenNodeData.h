// Graph editor storage: one screen node as placed in the editor.
#pragma once

#include <glm/vec2.hpp>
#include <string>
#include <vector>

namespace yandrel {

struct ScreenNodeData {
    std::string Guid;
    std::string ScreenText;
    glm::vec2 Position{0.0f};
    std::string Type;
    std::vector<std::string> PortNames;
};

}  // namespace yandrel
