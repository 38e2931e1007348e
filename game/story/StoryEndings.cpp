/*
 * Works out which decisions end the story and gathers their comics ids. OfStory builds the
 * decision tree from the two stage 1 files, and EndingsOf puts each of its nodes through EndingOf.
 */
#include "game/story/StoryEndings.h"

#include <set>

#include "engine/base/Log.h"
#include "game/core/Constants.h"
#include "game/story/DecisionNodeModel.h"
#include "game/story/DecisionTreeDefinition.h"

namespace yandrel::StoryEndings {

bool IsEndingComicsId(const std::string& comicsId) {
    // Searching backwards from position 0 can match only at the start: "end_a" passes, "the_end_a"
    // does not.
    return comicsId.rfind(ENDING_COMICS_PREFIX, 0) == 0;
}

std::string EndingOf(const DecisionNodeModel& node) {
    if (!node.NextLevelScreenId.empty() || !IsEndingComicsId(node.NextComicsScreenId)) return {};
    return node.NextComicsScreenId;
}

std::vector<std::string> EndingsOf(const DecisionTreeDefinition& graph) {
    // Two decisions that lead to the same ending comics count as one ending.
    std::set<std::string> endings;
    for (const auto& [id, node] : graph.Nodes()) {
        if (std::string ending = EndingOf(*node); !ending.empty()) endings.insert(std::move(ending));
    }
    return {endings.begin(), endings.end()};
}

std::vector<std::string> OfStory() {
    try {
        const std::unique_ptr<DecisionTreeDefinition> graph = DecisionTreeDefinition::InitFrom(
            Constants::DECISION_DATA_STAGE1_PATH_JSON, Constants::DECISION_SCREENS_DATA_STAGE1_PATH_JSON);
        return EndingsOf(*graph);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("StoryEndings.OfStory(): the story files cannot be read: ") + e.what());
        return {};
    }
}

}  // namespace yandrel::StoryEndings
