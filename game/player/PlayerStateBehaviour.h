// Base of the player's movement states. A state has no memory: it shows only in the speed it
// applies to the navigation agent and the animation parameter "Speed".
#pragma once

#include "engine/object/Component.h"
#include "engine/object/Handle.h"
#include "game/player/PlayerMovementAnimatorBehaviour.h"

namespace yandrel {

class IInputListener;

class PlayerStateBehaviour : public engine::Component {
public:
    PlayerMovementAnimatorBehaviour* MovementAnimatorBehaviour() const { return _movementAnimatorBehaviour.get(); }
    // The in-game input (through the tutorial's filter); null outside an in-game scene.
    IInputListener* InputListener() const;
    virtual void SetAsCurrentState() = 0;

protected:
    void OnCreate() override;

private:
    engine::Handle<PlayerMovementAnimatorBehaviour> _movementAnimatorBehaviour;
};

}  // namespace yandrel
