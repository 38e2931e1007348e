// Opens the dialogue window for a dialogue point: creates the window from its template at the
// top level of the active scene, then raises OnDialogueStarted with the point's text id.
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
};

}  // namespace yandrel
