/*
 * Creates a dialogue window and then feeds it in two steps: first the point's character, then the
 * text id, through the event that makes it show its pages. Both strings are copied in the
 * constructor, so a later change to the dialogue point does not reach an existing command.
 */
#include "game/interaction/HandleTriggeredDialogueCommand.h"

#include "engine/base/Log.h"
#include "engine/content/SceneLoader.h"
#include "engine/object/SceneObject.h"
#include "game/core/Definitions.h"
#include "game/core/EventAggregator.h"
#include "game/core/Main.h"
#include "game/interaction/DialogueInteractable.h"
#include "game/interaction/DialogueWindowBehaviour.h"

namespace yandrel {

HandleTriggeredDialogueCommand::HandleTriggeredDialogueCommand(DialogueInteractable& dialoguePoint)
    : _world(dialoguePoint.world()), _locaId(dialoguePoint.LocaId()),
      _characterId(dialoguePoint.CharacterId()) {}

engine::AssetRef<engine::Template> HandleTriggeredDialogueCommand::_dialogueWindowPrefab() {
    const Definitions* definitions = Main::Definitions();
    return definitions ? definitions->SpawnableUiWindowDefinitions.DialogueWindowPrefab
                       : engine::AssetRef<engine::Template>();
}

void HandleTriggeredDialogueCommand::Execute() {
    const engine::AssetRef<engine::Template> prefab = _dialogueWindowPrefab();
    if (!prefab) {
        engine::Log::Error(
            "HandleTriggeredDialogueCommand.Execute(): "
            "Definitions.SpawnableUiWindowDefinitions.DialogueWindowPrefab is not set");
        return;
    }
    engine::SceneObject* window = engine::Instantiate(_world, prefab);
    if (!window) return;  // the loader logged why
    // This has to come before the raise, because the window needs the character once it hears the
    // event. If the component is not found, the event is still raised.
    if (auto* dialogueWindow = window->GetComponent<DialogueWindowBehaviour>())
        dialogueWindow->SetPointCharacter(_characterId);
    EventAggregator::OnDialogueStarted.Raise(_locaId);
}

}  // namespace yandrel
