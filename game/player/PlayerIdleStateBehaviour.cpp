/*
 * Sets the speed to 0 at once, which also ends a running blend that would otherwise set the
 * character moving again on its next step.
 */
#include "game/player/PlayerIdleStateBehaviour.h"

#include "engine/content/Registration.h"
#include "game/player/PlayerMovementAnimatorBehaviour.h"

YANDREL_REGISTER_COMPONENT(yandrel::PlayerIdleStateBehaviour)

namespace yandrel {

void PlayerIdleStateBehaviour::SetAsCurrentState() {
    if (auto* animator = MovementAnimatorBehaviour()) animator->SetImmediateSpeed(0.0f);
}

}  // namespace yandrel
