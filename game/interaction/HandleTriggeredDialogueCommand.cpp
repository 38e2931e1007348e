#include "game/interaction/HandleTriggeredDialogueCommand.h"

#include "engine/base/Log.h"
#include "engine/content/SceneLoader.h"
#include "game/core/Definitions.h"
#include "game/core/EventAggregator.h"
#include "game/core/Main.h"
#include "game/interaction/DialogueInteractable.h"

namespace yandrel {

HandleTriggeredDialogueCommand::HandleTriggeredDialogueCommand(DialogueInteractable& dialoguePoint)
    : _world(dialoguePoint.world()), _locaId(dialoguePoint.LocaId()) {}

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
    if (!engine::Instantiate(_world, prefab)) return;  // the loader logged why
    EventAggregator::OnDialogueStarted.Raise(_locaId);
}

}  // namespace yandrel
