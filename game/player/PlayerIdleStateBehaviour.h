// Standing still at the destination.
#pragma once

#include "game/player/PlayerStateBehaviour.h"

namespace yandrel {

class PlayerIdleStateBehaviour : public PlayerStateBehaviour {
public:
    void SetAsCurrentState() override;
};

}  // namespace yandrel
