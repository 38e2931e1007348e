#include "game/story/StoryEndings.h"

#include <set>

#include "game/story/DecisionNodeModel.h"
#include "game/story/DecisionTreeDefinition.h"

namespace yandrel::StoryEndings {

bool IsEndingComicsId(const std::string& comicsId) {
    return comicsId.rfind(ENDING_COMICS_PREFIX, 0) == 0;
}

std::string EndingOf(const DecisionNodeModel& node) {
    if (!node.NextLevelScreenId.empty() || !IsEndingComicsId(node.NextComicsScreenId)) return {};
    return node.NextComicsScreenId;
}

std::vector<std::string> EndingsOf(const DecisionTreeDefinition& graph) {
    std::set<std::string> endings;
    for (const auto& [id, node] : graph.Nodes()) {
        if (std::string ending = EndingOf(*node); !ending.empty()) endings.insert(std::move(ending));
    }
    return {endings.begin(), endings.end()};
}

}  // namespace yandrel::StoryEndings
