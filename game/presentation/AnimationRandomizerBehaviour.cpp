/*
 * Checks at start that the configured state is the one current on layer 0, then restarts that
 * state at a random time. A missing animator or a different state is logged as an error and the
 * animation is left as it was.
 */
#include "game/presentation/AnimationRandomizerBehaviour.h"

#include "engine/animation/Animator.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/content/Registration.h"
#include "engine/object/SceneObject.h"

YANDREL_REGISTER_COMPONENT(yandrel::AnimationRandomizerBehaviour, YFIELD(_entryStateName))

namespace yandrel {

void AnimationRandomizerBehaviour::OnStart() {
    engine::Animator* animator = object().GetComponent<engine::Animator>();
    if (!animator) {
        engine::Log::Error("AnimationRandomizerBehaviour.Start(): " + object().name() + " has no Animator");
        return;
    }
    if (IsEntryStateIn(*animator)) StartEntryAnimationAtRandomTime(*animator);
}

// Compares with whatever state is current at the moment of the call, so it has to run before the
// animator has moved on from its entry state.
bool AnimationRandomizerBehaviour::IsEntryStateIn(const engine::Animator& animator) const {
    if (animator.GetCurrentAnimatorStateInfo(0).IsName(_entryStateName)) return true;
    engine::Log::Error(object().name() + " has invalid entry state name '" + _entryStateName +
                       "' because it is not Entry State in the Animator!");
    return false;
}

// Relies on IsEntryStateIn having returned true: the length is read from the current state, and
// only that check ensures it is the same state that Play is given.
void AnimationRandomizerBehaviour::StartEntryAnimationAtRandomTime(engine::Animator& animator) {
    const float length = animator.GetCurrentAnimatorStateInfo(0).length;
    animator.Play(_entryStateName, 0, engine::Random::Range(0.0f, length));
}

}  // namespace yandrel
