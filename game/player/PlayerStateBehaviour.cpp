#include "game/player/PlayerStateBehaviour.h"

#include "engine/object/SceneObject.h"
#include "game/core/Main.h"
#include "game/player/IngameInputManager.h"
#include "game/player/PlayerMovementAnimatorBehaviour.h"

namespace yandrel {

IInputListener* PlayerStateBehaviour::InputListener() const {
    IngameInputManager* manager = Main::InputManager();
    return manager ? manager->InputListener() : nullptr;
}

void PlayerStateBehaviour::OnCreate() {
    _movementAnimatorBehaviour = object().GetComponent<PlayerMovementAnimatorBehaviour>();
}

}  // namespace yandrel
