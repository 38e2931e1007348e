/*
 * Keeps the agent's speed and the animation parameter equal by sending every change made here
 * through ApplySpeed. Both public setters kill the previous tween first, so an old blend cannot
 * overwrite a newer speed. A missing agent or animator is skipped and the other still gets the
 * value.
 */
#include "game/player/PlayerMovementAnimatorBehaviour.h"

#include "engine/animation/Animator.h"
#include "engine/content/Registration.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/object/Object.h"
#include "engine/object/SceneObject.h"

YANDREL_REGISTER_COMPONENT(yandrel::PlayerMovementAnimatorBehaviour)

namespace yandrel {

void PlayerMovementAnimatorBehaviour::OnCreate() {
    _agent = object().GetComponent<engine::NavMeshAgent>();
    _animator = object().GetComponent<engine::Animator>();
    // Copied now because ApplySpeed later overwrites the agent's own value; without an agent it
    // stays 0.
    if (_agent) _defaultWalkingSpeed = _agent->speed;
}

void PlayerMovementAnimatorBehaviour::OnDestroy() {
    // The blend's callback captures a bare `this`, so it must not run once the component is gone.
    if (_tweenerInstance.IsActive()) _tweenerInstance.Kill();
}

void PlayerMovementAnimatorBehaviour::ApplySpeed(float speed) {
    if (engine::Animator* animator = _animator.get()) animator->SetFloat("Speed", speed);
    if (engine::NavMeshAgent* agent = _agent.get()) agent->speed = speed;
}

void PlayerMovementAnimatorBehaviour::SetImmediateSpeed(float speed) {
    if (_tweenerInstance.IsActive()) _tweenerInstance.Kill();
    ApplySpeed(speed);
}

void PlayerMovementAnimatorBehaviour::BlendSpeedTo(float newTargetSpeed, float blendTime) {
    if (_tweenerInstance.IsActive()) _tweenerInstance.Kill();
    // A blend from 6 to 3 interrupted at 4.5 continues from 4.5, without a jump.
    const float from = _agent ? _agent->speed : 0.0f;
    _tweenerInstance = engine::Tweens::To(engine::Handle<engine::Object>(this), from, newTargetSpeed, blendTime,
                                          [this](float value) { ApplySpeed(value); });
    _tweenerInstance.SetEase(engine::Ease::OutQuad);
}

bool PlayerMovementAnimatorBehaviour::IsPlayerMoving() const {
    // Until a state has applied a speed, this judges the agent's authored one. Without an agent
    // the answer is false.
    const engine::NavMeshAgent* agent = _agent.get();
    return agent && static_cast<double>(agent->speed) > 0.1;
}

}  // namespace yandrel
