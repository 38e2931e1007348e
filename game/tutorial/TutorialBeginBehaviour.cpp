/*
 * Polls each frame for a tap on the tutorial floor or an unclaimed press key; the first of either
 * activates the window and destroys this object, which ends the polling.
 */
#include "game/tutorial/TutorialBeginBehaviour.h"

#include "engine/base/Log.h"
#include "engine/content/Registration.h"
#include "engine/object/SceneObject.h"
#include "engine/object/World.h"
#include "engine/physics/RaycastHit.h"
#include "game/core/KeyBindings.h"
#include "game/core/PhysicsLayerIndex.h"
#include "game/player/IInputListener.h"
#include "game/player/PlayerExtensions.h"
#include "game/tutorial/TutorialWindowBehaviour.h"

YANDREL_REGISTER_COMPONENT(yandrel::TutorialBeginBehaviour, YFIELD(_tutorialWindow))

namespace yandrel {

IInputListener* TutorialBeginBehaviour::_inputListener() { return Extensions::GetInputListener(); }

bool TutorialBeginBehaviour::HasTappedTheFloor() {
    IInputListener* input = _inputListener();
    // The null check must come first, as the later tests use the input. A pointer over the UI does
    // not count as a floor tap.
    if (!input || !input->HasJustReceivedInput() || Extensions::IsPointerOverUi(world(), *input)) return false;
    engine::RaycastHit hit;
    // The hit is read only after the raycast has succeeded.
    return Extensions::RaycastScaledPointer(*input, hit) && hit.object &&
           hit.object->layer() == ToInt(PhysicsLayerIndex::TutorialFloor);
}

void TutorialBeginBehaviour::OnUpdate() {
    // The press key on the prompt is the keyboard's first tap on the floor (unless the
    // keyboard's focus pressed a button with it).
    const KeyBindings& keys = KeyBindings::Current();
    const bool pressed = keys.Down(KeyAction::Press) && !keys.Claimed(KeyAction::Press);
    if (!HasTappedTheFloor() && !pressed) return;
    // Claimed so that code which checks for claims, as above, passes over this press.
    if (pressed) keys.Claim(KeyAction::Press);
    if (TutorialWindowBehaviour* window = _tutorialWindow.get()) {
        window->object().SetActive(true);
    } else {
        engine::Log::Error("TutorialBeginBehaviour.Update(): no tutorial window is set");
    }
    // Runs even when no window is set, so the error is logged once and not every frame.
    world().Destroy(&object());
}

}  // namespace yandrel
