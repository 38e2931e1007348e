/*
 * Moves a graphic's alpha from its present value to 1 or 0, leaving red, green and blue as they
 * were when the fade began. Both directions go through FadeTo, which holds the one current tween.
 * The tween is bound to the graphic, while its callback reaches this component through a handle,
 * so either may disappear first.
 */
#include "game/presentation/FxColorAlphaAnimation.h"

#include "engine/base/Log.h"
#include "engine/content/Registration.h"
#include "engine/object/SceneObject.h"
#include "engine/ui/Graphic.h"

YANDREL_REGISTER_COMPONENT(yandrel::FxColorAlphaAnimation, YFIELD(_animationDuration))

namespace yandrel {

void FxColorAlphaAnimation::OnCreate() {
    _graphic = object().GetComponent<engine::Graphic>();
}

void FxColorAlphaAnimation::OnDestroy() {
    if (_tweenerInstance.IsActive()) _tweenerInstance.Kill();
}

engine::Tween FxColorAlphaAnimation::FadeIn() {
    return FadeTo(1.0f);
}

engine::Tween FxColorAlphaAnimation::FadeOut() {
    return FadeTo(0.0f);
}

engine::Tween FxColorAlphaAnimation::FadeTo(float target) {
    // The old fade stops before the colour is read, so the new one starts where it left off: a
    // fade-in cut short at 0.4 fades out from 0.4, still over the full duration.
    if (_tweenerInstance.IsActive()) _tweenerInstance.Kill();
    if (!_graphic)
        _graphic = object().GetComponent<engine::Graphic>();  // asked before its object was first active
    engine::Graphic* graphic = _graphic.get();
    if (!graphic) {
        engine::Log::Error("FxColorAlphaAnimation.FadeTo(): " + Describe() + " has no graphic to fade");
        // The caller gets an empty tween, which stands for no fade at all, and has to allow for
        // that when chaining on completion.
        return {};
    }
    // The colour is captured once, so a tint set by other code during the fade is overwritten at
    // the next step.
    const engine::Color start = graphic->color();
    const engine::Handle<FxColorAlphaAnimation> self(this);
    _tweenerInstance =
        engine::Tweens::To(engine::Handle<engine::Object>(_graphic), start.a, target, _animationDuration,
                           [self, start](float alpha) {
                               if (FxColorAlphaAnimation* fx = self.get()) {
                                   fx->ChangeColorIfNotNull({start.r, start.g, start.b, alpha});
                               }
                           });
    return _tweenerInstance;
}

void FxColorAlphaAnimation::ChangeColorIfNotNull(const engine::Color& newColor) {
    if (engine::Graphic* graphic = _graphic.get()) graphic->SetColor(newColor);
}

}  // namespace yandrel
