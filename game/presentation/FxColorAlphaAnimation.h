// Fades the opacity of the UI graphic on its object in and out. A new fade replaces the
// running one without completing it; the fade tween is returned so callers can chain on
// its completion.
#pragma once

#include "engine/animation/Tween.h"
#include "engine/base/Color.h"
#include "engine/content/Registry.h"
#include "engine/object/Component.h"
#include "engine/object/Handle.h"

namespace engine {
class Graphic;
}

namespace yandrel {

class FxColorAlphaAnimation : public engine::Component {
    YANDREL_REFLECT
public:
    engine::Tween FadeIn();
    engine::Tween FadeOut();

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    engine::Tween FadeTo(float target);
    void ChangeColorIfNotNull(const engine::Color& newColor);

    float _animationDuration = 1.0f;
    engine::Handle<engine::Graphic> _graphic;
    engine::Tween _tweenerInstance;
};

}  // namespace yandrel
