#include "game/story/StoryEndings.h"

#include <set>

#include "engine/base/Log.h"
#include "game/core/Constants.h"
#include "game/story/DecisionNodeModel.h"
#include "game/story/DecisionTreeDefinition.h"

namespace yandrel {

std::string StoryEndings::EndingOf(const DecisionNodeModel& node) {
    if (node.NextComicsScreenId.rfind("end_", 0) == 0 && node.NextLevelScreenId.empty())
        return node.NextComicsScreenId;
    return {};
}

std::vector<std::string> StoryEndings::AllOf(const DecisionTreeDefinition& graph) {
    std::set<std::string> endings;
    for (const auto& [id, node] : graph.Nodes()) {
        if (std::string ending = EndingOf(*node); !ending.empty()) endings.insert(std::move(ending));
    }
    return {endings.begin(), endings.end()};
}

std::vector<std::string> StoryEndings::OfStory() {
    try {
        const std::unique_ptr<DecisionTreeDefinition> graph = DecisionTreeDefinition::InitFrom(
            Constants::DECISION_DATA_STAGE1_PATH_JSON, Constants::DECISION_SCREENS_DATA_STAGE1_PATH_JSON);
        return AllOf(*graph);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("StoryEndings.OfStory(): the story files cannot be read: ") + e.what());
        return {};
    }
}

}  // namespace yandrel
