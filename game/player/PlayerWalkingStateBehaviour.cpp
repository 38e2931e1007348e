/*
 * Brings the character to a speed of 3 on a tap, by a blend or at once depending on the speed last
 * set.
 */
#include "game/player/PlayerWalkingStateBehaviour.h"

#include "engine/content/Registration.h"
#include "game/player/IInputListener.h"
#include "game/player/PlayerMovementAnimatorBehaviour.h"

YANDREL_REGISTER_COMPONENT(yandrel::PlayerWalkingStateBehaviour)

namespace yandrel {

bool PlayerWalkingStateBehaviour::IsTriggered() {
    if (!enabled()) return false;
    IInputListener* input = InputListener();
    return input && input->HasJustReceivedInput();
}

void PlayerWalkingStateBehaviour::SetAsCurrentState() {
    PlayerMovementAnimatorBehaviour* animator = MovementAnimatorBehaviour();
    if (!animator) return;
    // From running, 6 eases down to 3. Another tap on the way, say at 4, starts a fresh two
    // seconds from 4. From 0 a blend would make the character creep off.
    if (animator->IsPlayerMoving()) {
        animator->BlendSpeedTo(WALKING_SPEED, 2.0f);
    } else {
        animator->SetImmediateSpeed(WALKING_SPEED);
    }
}

}  // namespace yandrel
