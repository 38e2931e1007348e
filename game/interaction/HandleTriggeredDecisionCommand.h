// Opens the decision window for a decision point: creates the window from its template at the
// top level of the active scene, then raises OnDecisionStarted with the point's node, which the
// window (subscribed while it was being created) lays itself out from.
#pragma once

#include "engine/content/Assets.h"
#include "engine/content/Template.h"
#include "game/core/ICommand.h"

namespace engine {
class World;
}

namespace yandrel {

class DecisionNodeBehaviour;
class DecisionNodeModel;

class HandleTriggeredDecisionCommand : public ICommand {
public:
    explicit HandleTriggeredDecisionCommand(DecisionNodeBehaviour& decisionPoint);
    void Execute() override;

private:
    static engine::AssetRef<engine::Template> _decisionWindowPrefab();

    engine::World& _world;
    DecisionNodeModel* _decisionNodeModel;
};

}  // namespace yandrel
