// Waits in the Tutorial scene for the player's first tap on the tutorial floor (layer 10),
// then shows the tutorial window and removes itself. The tap is not consumed: the player
// walks to where it was made as well. The press key (Enter) counts as that first tap; the
// player then stays where she is.
#pragma once

#include "engine/content/Registry.h"
#include "engine/object/Component.h"
#include "engine/object/Handle.h"

namespace yandrel {

class IInputListener;
class TutorialWindowBehaviour;

class TutorialBeginBehaviour : public engine::Component {
    YANDREL_REFLECT
protected:
    void OnUpdate() override;

private:
    bool HasTappedTheFloor();

    // The window, authored inactive.
    engine::Handle<TutorialWindowBehaviour> _tutorialWindow;
    // The in-game input (through the tutorial's filter), asked for at every use as the
    // interactables do: the in-game root replaces it whenever the in-game scene is entered, so
    // a pointer kept from creation could outlive it.
    static IInputListener* _inputListener();
};

}  // namespace yandrel
