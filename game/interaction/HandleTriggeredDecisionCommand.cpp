/*
 * Opens a decision window in a fixed order: the window is created first, because it has to be
 * subscribed before the event that carries the node is raised. The constructor takes what it needs
 * from the decision point, so Execute() does not go back to it. A missing node or template is
 * logged and ends the command before anything is created.
 */
#include "game/interaction/HandleTriggeredDecisionCommand.h"

#include "engine/base/Log.h"
#include "engine/content/SceneLoader.h"
#include "game/core/Definitions.h"
#include "game/core/EventAggregator.h"
#include "game/core/Main.h"
#include "game/interaction/DecisionNodeBehaviour.h"
#include "game/story/DecisionNodeModel.h"

namespace yandrel {

HandleTriggeredDecisionCommand::HandleTriggeredDecisionCommand(DecisionNodeBehaviour& decisionPoint)
    : _world(decisionPoint.world()), _decisionNodeModel(decisionPoint.Model) {}

// Empty both when there are no definitions and when they hold no template; Execute() logs the same
// error for either.
engine::AssetRef<engine::Template> HandleTriggeredDecisionCommand::_decisionWindowPrefab() {
    const Definitions* definitions = Main::Definitions();
    return definitions ? definitions->SpawnableUiWindowDefinitions.DecisionWindowPrefab
                       : engine::AssetRef<engine::Template>();
}

void HandleTriggeredDecisionCommand::Execute() {
    if (!_decisionNodeModel) {
        // The point's set-up did not run or its id is not in the graph (logged then).
        engine::Log::Error(
            "HandleTriggeredDecisionCommand.Execute(): the decision point has no decision node");
        return;
    }
    const engine::AssetRef<engine::Template> prefab = _decisionWindowPrefab();
    if (!prefab) {
        engine::Log::Error(
            "HandleTriggeredDecisionCommand.Execute(): "
            "Definitions.SpawnableUiWindowDefinitions.DecisionWindowPrefab is not set");
        return;
    }
    if (!engine::Instantiate(_world, prefab)) return;  // the loader logged why
    EventAggregator::OnDecisionStarted.Raise(*_decisionNodeModel);
}

}  // namespace yandrel
