// Applies the movement states' speeds to the navigation agent and to the animation
// parameter "Speed", at once or blended (ease-out over game time).
#pragma once

#include "engine/animation/Tween.h"
#include "engine/object/Component.h"
#include "engine/object/Handle.h"

namespace engine {
class Animator;
class NavMeshAgent;
}  // namespace engine

namespace yandrel {

class PlayerMovementAnimatorBehaviour : public engine::Component {
public:
    // The agent's speed as authored, captured when the component is created.
    float DEFAULT_WALKING_SPEED() const { return _defaultWalkingSpeed; }

    // Stops a running blend and applies the speed at once.
    void SetImmediateSpeed(float speed);
    // Replaces any running blend by one from the agent's current speed to the new one.
    void BlendSpeedTo(float newTargetSpeed, float blendTime);
    // The speed the states set (not the agent's actual velocity) is above 0.1.
    bool IsPlayerMoving() const;

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void ApplySpeed(float speed);

    float _defaultWalkingSpeed = 0.0f;
    engine::Tween _tweenerInstance;
    engine::Handle<engine::NavMeshAgent> _agent;
    engine::Handle<engine::Animator> _animator;
};

}  // namespace yandrel
