// Running, triggered by a double tap.
#pragma once

#include "game/player/ITriggerableState.h"
#include "game/player/PlayerStateBehaviour.h"

namespace yandrel {

class PlayerRunningStateBehaviour : public PlayerStateBehaviour, public ITriggerableState {
public:
    // False without asking the input while the component is switched off.
    bool IsTriggered() override;
    // Reports the sprint to analytics, then runs at once.
    void SetAsCurrentState() override;

private:
    static constexpr float RUNNING_SPEED = 6.0f;
};

}  // namespace yandrel
