// A dialogue point: a character to talk to. In range it takes the talked-to look on the first
// material slot of its renderers; a tap reports the dialogue to analytics and opens the
// dialogue window with its text id and its character (HandleTriggeredDialogueCommand).
#pragma once

#include <string>

#include "engine/content/Assets.h"
#include "engine/content/Registry.h"
#include "engine/object/Handle.h"
#include "engine/render/Material.h"
#include "game/interaction/Interactable.h"

namespace yandrel {

class InteractableRendererBehaviour;

class DialogueInteractable : public Interactable {
    YANDREL_REFLECT
public:
    // The text id of what the character says; it also names the dialogue in analytics.
    const std::string& LocaId() const { return _locaId; }
    // The character of Resources/Characters who speaks every page that the dialogue's speaker
    // list does not give to another; empty when the speaker list names them all.
    const std::string& CharacterId() const { return _characterId; }

    void StartInteraction() override;

protected:
    // Looks up the renderer component on the same object.
    void OnCreate() override;
    void UpdateMaterialBasedOnState() override;

private:
    static engine::AssetRef<engine::Material> _exploredMaterial();

    std::string _locaId;
    std::string _characterId;
    engine::Handle<InteractableRendererBehaviour> _rendererBehaviour;
};

}  // namespace yandrel
