#include "game/story/DecisionTreeDefinition.h"

#include "game/story/DecisionAddScreensModifier.h"
#include "game/story/DecisionContainerToTreeDataAdapter.h"
#include "game/story/DecisionGraphException.h"
#include "game/story/JsonFileLoader.h"
#include "game/story/RawDecisionDataContainer.h"
#include "game/story/RawDecisionScreensContainer.h"
#include "game/story/StoryFileReader.h"
#include "game/story/UnknownDecisionNodeIdException.h"

namespace yandrel {
namespace {

// The fast reader takes the files as they are written; whatever it declines (a fault, or JSON
// it does not handle) the full reader reads, with its exact messages.
template <class T>
T LoadStoryFile(const std::string& path) {
    try {
        std::string error;
        const auto text = engine::Resources::LoadText(path, engine::FileKind::STORY_FILE, &error);
        if (!text) throw JsonDeserializeException(path + ": " + error);
        if (T fast{}; StoryFileReader::TryRead(*text, fast)) return fast;
        return JsonDeserializer::Deserialize<T>(*text, JsonFileLoader::FileOf(path));
    } catch (const JsonDeserializeException& e) {
        throw DecisionGraphException(e.what());
    }
}

}  // namespace

std::unique_ptr<DecisionTreeDefinition> DecisionTreeDefinition::InitFrom(
    const std::string& pathToDecisionGraphFile, const std::string& pathToScreenGraphFile) {
    NodeMap nodes;
    {
        // The raw entries go as soon as the nodes stand, before the second file is read.
        const auto decisions = LoadStoryFile<RawDecisionDataContainer>(pathToDecisionGraphFile);
        nodes = DecisionContainerToTreeDataAdapter::Convert(decisions,
                                                            JsonFileLoader::FileOf(pathToDecisionGraphFile));
    }
    const auto screens = LoadStoryFile<RawDecisionScreensContainer>(pathToScreenGraphFile);
    DecisionAddScreensModifier::Modify(nodes, screens, JsonFileLoader::FileOf(pathToScreenGraphFile));
    return std::unique_ptr<DecisionTreeDefinition>(new DecisionTreeDefinition(std::move(nodes)));
}

// const covers the map only: the node comes back mutable, and callers set WasAccepted through it.
DecisionNodeModel& DecisionTreeDefinition::Get(const std::string& id) const {
    auto it = nodes_.find(id);
    if (it == nodes_.end()) {
        throw UnknownDecisionNodeIdException("DecisionTreeModel.Get(): Unknown id provided (" + id + ")");
    }
    return *it->second;
}

}  // namespace yandrel
