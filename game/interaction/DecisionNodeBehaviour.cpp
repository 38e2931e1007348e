/*
 * Ties a decision point in a level to its node in the decision graph. OnCreate() finds the
 * renderer component; BindNode(), run from OnStart(), stores the node in Model and prepares the
 * trigger on the same object with the level and comics that follow. StartInteraction() passes the
 * whole point to a command, and UpdateMaterialBasedOnState() puts the current level's explored
 * material on the renderers.
 */
#include "game/interaction/DecisionNodeBehaviour.h"

#include "engine/base/Log.h"
#include "engine/content/Content.h"
#include "engine/content/Packs.h"
#include "engine/content/Registration.h"
#include "engine/object/SceneObject.h"
#include "game/core/Definitions.h"
#include "game/core/Main.h"
#include "game/core/Models.h"
#include "game/interaction/HandleTriggeredDecisionCommand.h"
#include "game/interaction/InteractableRendererBehaviour.h"
#include "game/story/DecisionNodeModel.h"
#include "game/story/DecisionTreeDefinition.h"
#include "game/story/LevelList.h"
#include "game/story/LevelModel.h"
#include "game/story/NextLevelTriggerBehaviour.h"
#include "game/story/StoryExtensions.h"

YANDREL_REGISTER_COMPONENT(yandrel::DecisionNodeBehaviour, YFIELD(_id))

namespace yandrel {

// "level_2" gives "Level_2", but "area_2" gives "Lrea_2": the first character is replaced, not
// capitalised. An empty name gives "L", so substr(1) is not called on an empty string.
std::string DecisionNodeBehaviour::CapitaliseFirstLetter(const std::string& levelName) {
    return levelName.empty() ? std::string("L") : "L" + levelName.substr(1);
}

void DecisionNodeBehaviour::OnCreate() {
    _rendererBehaviour = object().GetComponent<InteractableRendererBehaviour>();
}

void DecisionNodeBehaviour::OnStart() { BindNode(); }

void DecisionNodeBehaviour::BindNode() {
    const Definitions* definitions = Main::Definitions();
    // Without its graph the in-game scene does not start its story (IngameScreenManager).
    if (!definitions || !definitions->DecisionTree) return;
    // An unknown id stops the set-up here with the graph's exception.
    Model = &definitions->DecisionTree->Get(_id);
    NextLevelTriggerBehaviour* trigger = object().GetComponent<NextLevelTriggerBehaviour>();
    // Model is already bound at this point and stays so; only the level and comics that follow are
    // left out.
    if (!trigger) {
        engine::Log::Error("DecisionNodeBehaviour.Start(): " + Describe() +
                           " has no NextLevelTriggerBehaviour on its object; accepting " + _id +
                           " will not move the story on");
        return;
    }
    // Both are cleared first because BindNode() can run again: a node that no longer names a level
    // or comics would otherwise leave the earlier ones in the trigger.
    trigger->NextLevelScreen = {};
    trigger->SlideshowComicsData = {};
    if (!Model->NextLevelScreenId.empty()) {
        const std::string prefix = CapitaliseFirstLetter(Model->NextLevelScreenId);
        // If the list cannot be loaded, the trigger keeps the empty reference set above.
        if (const auto levelList = engine::Resources::Load<LevelList>("LevelList"))
            trigger->NextLevelScreen = Extensions::FindLevelWithPrefix(prefix, *levelList);
    }
    if (!Model->NextComicsScreenId.empty())
        trigger->SlideshowComicsData =
            engine::Resources::Load<SlideshowComicsData>("Comics/" + Model->NextComicsScreenId);
    // The screens this decision may queue come from their packs while the level is played, so
    // that accepting it seldom has to wait.
    if (trigger->NextLevelScreen) engine::Packs::Request(engine::Packs::OfLevel(trigger->NextLevelScreen.name()));
    // Each request depends on what the trigger now holds, so a decision with no level or comics
    // after it asks for no pack.
    if (trigger->SlideshowComicsData)
        engine::Packs::Request(engine::Packs::OfComics(trigger->SlideshowComicsData.name()));
}

void DecisionNodeBehaviour::StartInteraction() {
    HandleTriggeredDecisionCommand(*this).Execute();
}

// Gives an empty reference when the models or the current level are missing;
// UpdateMaterialBasedOnState() then warns and leaves the look alone.
engine::AssetRef<engine::Material> DecisionNodeBehaviour::_exploredMaterial() {
    const Models* models = Main::Models();
    return models && models->CurrentLevelModel ? models->CurrentLevelModel->DecisionExploredMaterial
                                               : engine::AssetRef<engine::Material>();
}

void DecisionNodeBehaviour::UpdateMaterialBasedOnState() {
    InteractableRendererBehaviour* renderers = _rendererBehaviour.get();
    if (!renderers) return;  // a point without a look of its own
    const engine::AssetRef<engine::Material> material = _exploredMaterial();
    if (!material) {
        engine::Log::Warning(
            "DecisionNodeBehaviour.UpdateMaterialBasedOnState(): there is no explored-decision "
            "material for the level being shown; " +
            Describe() + " keeps its look");
        return;
    }
    renderers->ApplyToAllMaterialsInAllRenderers(material);
}

}  // namespace yandrel
