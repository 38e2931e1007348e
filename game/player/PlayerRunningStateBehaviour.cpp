#include "game/player/PlayerRunningStateBehaviour.h"

#include "engine/content/Registration.h"
#include "game/core/EventAggregator.h"
#include "game/player/IInputListener.h"
#include "game/player/PlayerMovementAnimatorBehaviour.h"

YANDREL_REGISTER_COMPONENT(yandrel::PlayerRunningStateBehaviour)

namespace yandrel {

bool PlayerRunningStateBehaviour::IsTriggered() {
    if (!enabled()) return false;
    IInputListener* input = InputListener();
    return input && input->HasJustReceivedInputTwice();
}

void PlayerRunningStateBehaviour::SetAsCurrentState() {
    // A held run key taps on as the run goes on; the run began once.
    IInputListener* input = InputListener();
    if (!input || !input->ContinuesRun()) EventAggregator::TrackEvents.OnSprintUsed.Raise();
    if (auto* animator = MovementAnimatorBehaviour()) animator->SetImmediateSpeed(RUNNING_SPEED);
}

}  // namespace yandrel
