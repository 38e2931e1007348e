/*
 * Relays an animation clip's event to the event hub and keeps no state. The registration names the
 * method, so renaming it means changing both places.
 */
#include "game/presentation/FxAnimationHandlingProvider.h"

#include "engine/animation/Animator.h"
#include "engine/content/Registration.h"
#include "game/core/EventAggregator.h"

YANDREL_REGISTER_COMPONENT(yandrel::FxAnimationHandlingProvider)
YANDREL_ANIMATION_EVENT(yandrel::FxAnimationHandlingProvider, EmitFadeInFinished)

namespace yandrel {

void FxAnimationHandlingProvider::EmitFadeInFinished() {
    // Without listeners nothing is raised, and the end of the fade is not kept for one that
    // subscribes later.
    if (EventAggregator::FxAnimationEvents.OnFadeInFinished.HasListeners()) {
        EventAggregator::FxAnimationEvents.OnFadeInFinished.Raise();
    }
}

}  // namespace yandrel
