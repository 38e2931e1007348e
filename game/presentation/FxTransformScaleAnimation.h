// Scales a window uniformly in (to its target scale) and out (to 0). A scale that
// interrupts another keeps IsAnimating true until the new one completes. The tween is not
// stopped when the component goes; it ends with the object.
#pragma once

#include "engine/animation/Tween.h"
#include "engine/content/Registry.h"
#include "engine/object/Component.h"

namespace yandrel {

class FxTransformScaleAnimation : public engine::Component {
    YANDREL_REFLECT
public:
    bool IsAnimating() const { return _isAnimating; }
    void ScaleUp();
    void ScaleDown();

private:
    void ScaleTransformTo(float targetScale, float duration);

    bool _isAnimating = false;
    float _animationDuration = 1.0f;
    float _targetScale = 1.0f;
    engine::Tween _tweenerInstance;
};

}  // namespace yandrel
