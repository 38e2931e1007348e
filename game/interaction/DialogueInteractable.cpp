/*
 * Lets the player talk to a character in a level. A tap first raises the analytics event with the
 * text id, then runs the command that is given this object. UpdateMaterialBasedOnState() puts the
 * dialogue material from the definitions on the renderer component that OnCreate() looked up.
 */
#include "game/interaction/DialogueInteractable.h"

#include "engine/base/Log.h"
#include "engine/content/Registration.h"
#include "engine/object/SceneObject.h"
#include "game/core/Definitions.h"
#include "game/core/EventAggregator.h"
#include "game/core/Main.h"
#include "game/interaction/HandleTriggeredDialogueCommand.h"
#include "game/interaction/InteractableRendererBehaviour.h"

YANDREL_REGISTER_COMPONENT(yandrel::DialogueInteractable, YFIELD(_locaId), YFIELD(_characterId))

namespace yandrel {

void DialogueInteractable::OnCreate() {
    _rendererBehaviour = object().GetComponent<InteractableRendererBehaviour>();
}

void DialogueInteractable::StartInteraction() {
    EventAggregator::TrackEvents.OnInteractableInteractionStarted.Raise(_locaId);
    HandleTriggeredDialogueCommand(*this).Execute();
}

// The material is the same for all levels, unlike that of a decision point, which comes from the
// current level. Without definitions the reference is empty, and the caller warns and changes
// nothing.
engine::AssetRef<engine::Material> DialogueInteractable::_exploredMaterial() {
    const Definitions* definitions = Main::Definitions();
    return definitions ? definitions->MaterialDefinitions.InteractionMaterials.DialogueInteractableMaterial
                       : engine::AssetRef<engine::Material>();
}

void DialogueInteractable::UpdateMaterialBasedOnState() {
    InteractableRendererBehaviour* renderers = _rendererBehaviour.get();
    if (!renderers) return;  // a character without a look of its own
    const engine::AssetRef<engine::Material> material = _exploredMaterial();
    if (!material) {
        engine::Log::Warning(
            "DialogueInteractable.UpdateMaterialBasedOnState(): "
            "Definitions.MaterialDefinitions.InteractionMaterials.DialogueInteractableMaterial is "
            "not set; " +
            Describe() + " keeps its look");
        return;
    }
    renderers->ApplyMaterialToAllRenderers(material);
}

}  // namespace yandrel
