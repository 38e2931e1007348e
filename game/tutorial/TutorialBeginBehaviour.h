// Waits in the Tutorial scene for the player's first tap on the tutorial floor (layer 10),
// then shows the tutorial window and removes itself. The tap is not consumed: the player
// walks to where it was made as well.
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
    void OnCreate() override;
    void OnUpdate() override;

private:
    // The window, authored inactive.
    engine::Handle<TutorialWindowBehaviour> _tutorialWindow;
    // The in-game input (through the tutorial's filter).
    IInputListener* _inputListener = nullptr;
};

}  // namespace yandrel
