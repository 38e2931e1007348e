// Walking, triggered by a single tap.
#pragma once

#include "game/player/ITriggerableState.h"
#include "game/player/PlayerStateBehaviour.h"

namespace yandrel {

class PlayerWalkingStateBehaviour : public PlayerStateBehaviour, public ITriggerableState {
public:
    // False without asking the input while the component is switched off.
    bool IsTriggered() override;
    // From a moving state the speed blends down over two seconds; from standing it is set at once.
    void SetAsCurrentState() override;

private:
    static constexpr float WALKING_SPEED = 3.0f;
};

}  // namespace yandrel
