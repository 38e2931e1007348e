// A decision point of a level. Before its first frame it binds its node of the decision
// graph and fills its next-level trigger with the level and the comics that follow the
// decision; in range it takes the level's explored-decision look on every material slot, and
// a tap opens the decision window (HandleTriggeredDecisionCommand).
#pragma once

#include <string>

#include "engine/content/Assets.h"
#include "engine/content/Registry.h"
#include "engine/object/Handle.h"
#include "engine/render/Material.h"
#include "game/interaction/Interactable.h"

namespace yandrel {

class DecisionNodeModel;
class InteractableRendererBehaviour;

class DecisionNodeBehaviour : public Interactable {
    YANDREL_REFLECT
public:
    // The node of _id; null before the first frame and when the id is unknown.
    DecisionNodeModel* Model = nullptr;
    const std::string& Id() const { return _id; }

    void StartInteraction() override;
    // Binds the node of _id in the current graph and fills the next-level trigger from it;
    // before the first frame, and again when the story files were read anew while the level
    // is on screen. An unknown id throws the graph's exception, with nothing changed.
    void BindNode();

    // "L" followed by the level id without its first character, whatever that character is.
    static std::string CapitaliseFirstLetter(const std::string& levelName);

protected:
    // Looks up the renderer component on the same object.
    void OnCreate() override;
    void OnStart() override;
    void UpdateMaterialBasedOnState() override;

private:
    // The explored-decision material of the level being shown, read when needed; empty
    // before the first level screen.
    static engine::AssetRef<engine::Material> _exploredMaterial();

    std::string _id;
    engine::Handle<InteractableRendererBehaviour> _rendererBehaviour;
};

}  // namespace yandrel
