/*
 * Runs one uniform scale tween at a time and tracks it with a flag that is raised on start and
 * lowered by the completion callback. Both directions share the same duration, so shrinking from
 * 0.5 takes as long as from 1.
 */
#include "game/presentation/FxTransformScaleAnimation.h"

#include "engine/content/Registration.h"
#include "engine/object/SceneObject.h"

YANDREL_REGISTER_COMPONENT(yandrel::FxTransformScaleAnimation, YFIELD(_animationDuration),
                           YFIELD(_targetScale))

namespace yandrel {

void FxTransformScaleAnimation::ScaleUp() {
    ScaleTransformTo(_targetScale, _animationDuration);
}

void FxTransformScaleAnimation::ScaleDown() {
    ScaleTransformTo(0.0f, _animationDuration);
}

void FxTransformScaleAnimation::ScaleTransformTo(float targetScale, float duration) {
    if (_tweenerInstance.IsActive()) _tweenerInstance.Kill();
    // The tween can outlast this component, so the callback captures a handle and leaves the flag
    // alone if the component is gone.
    const engine::Handle<FxTransformScaleAnimation> self(this);
    _tweenerInstance = engine::Tweens::ScaleUniform(object(), targetScale, duration);
    _tweenerInstance.OnComplete([self] {
        if (FxTransformScaleAnimation* fx = self.get()) fx->_isAnimating = false;
    });
    _isAnimating = true;
}

}  // namespace yandrel
