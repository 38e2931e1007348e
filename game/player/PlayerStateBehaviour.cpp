/*
 * Gives the states their movement animator, looked up once at creation, and the input, asked for
 * anew on each call so that a replaced listener is noticed.
 */
#include "game/player/PlayerStateBehaviour.h"

#include "engine/object/SceneObject.h"
#include "game/player/PlayerExtensions.h"
#include "game/player/PlayerMovementAnimatorBehaviour.h"

namespace yandrel {

IInputListener* PlayerStateBehaviour::InputListener() const {
    return Extensions::GetInputListener();
}

// A derived state that overrides this must call it, or its animator stays null.
void PlayerStateBehaviour::OnCreate() {
    _movementAnimatorBehaviour = object().GetComponent<PlayerMovementAnimatorBehaviour>();
}

}  // namespace yandrel
