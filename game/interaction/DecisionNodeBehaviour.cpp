/*
 * Looks up the decision's graph node when the component starts and passes what follows the
 * decision to the trigger on the same object. The node's level id is turned into a name prefix to
 * search the level list with, its comics id into a resource path. An id left empty in the node
 * leaves that field of the trigger as it was.
 */
#include "game/interaction/DecisionNodeBehaviour.h"

#include "engine/content/Content.h"
#include "engine/content/Registration.h"
#include "engine/object/SceneObject.h"
#include "game/core/Definitions.h"
#include "game/core/Main.h"
#include "game/story/DecisionNodeModel.h"
#include "game/story/DecisionTreeDefinition.h"
#include "game/story/LevelList.h"
#include "game/story/NextLevelTriggerBehaviour.h"
#include "game/story/StoryExtensions.h"

YANDREL_REGISTER_COMPONENT(yandrel::DecisionNodeBehaviour, YFIELD(_id))

namespace yandrel {

std::string DecisionNodeBehaviour::CapitaliseFirstLetter(const std::string& levelName) {
    // Only the first character changes: lvl_001A becomes Lvl_001A. The empty case is split off
    // because substr(1) throws on an empty string.
    return levelName.empty() ? std::string("L") : "L" + levelName.substr(1);
}

void DecisionNodeBehaviour::OnStart() {
    const Definitions* definitions = Main::Definitions();
    if (!definitions || !definitions->DecisionTree) return;
    // An unknown id stops the set-up here with the graph's exception.
    Model = &definitions->DecisionTree->Get(_id);
    NextLevelTriggerBehaviour* trigger = object().GetComponent<NextLevelTriggerBehaviour>();
    // Model is already set by now, so a decision point without a trigger still has its node.
    if (!trigger) return;
    if (!Model->NextLevelScreenId.empty()) {
        const std::string prefix = CapitaliseFirstLetter(Model->NextLevelScreenId);
        if (const auto levelList = engine::Resources::Load<LevelList>("LevelList"))
            trigger->NextLevelScreen = Extensions::FindLevelWithPrefix(prefix, *levelList);
    }
    if (!Model->NextComicsScreenId.empty())
        trigger->SlideshowComicsData = engine::Resources::Load<SlideshowComicsData>("Comics/" + Model->NextComicsScreenId);
}

}  // namespace yandrel
