// Opens the dialogue window for a dialogue point: creates the window from its template at the
// top level of the active scene, hands it the point's character (who speaks the pages the
// dialogue's speaker list does not give to another), then raises OnDialogueStarted with the
// point's text id.
#pragma once

#include <string>

#include "engine/content/Assets.h"
#include "engine/content/Template.h"
#include "game/core/ICommand.h"

namespace engine {
class World;
}

namespace yandrel {

class DialogueInteractable;

class HandleTriggeredDialogueCommand : public ICommand {
public:
    explicit HandleTriggeredDialogueCommand(DialogueInteractable& dialoguePoint);
    void Execute() override;

private:
    static engine::AssetRef<engine::Template> _dialogueWindowPrefab();

    engine::World& _world;
    std::string _locaId;
    std::string _characterId;
};

}  // namespace yandrel
