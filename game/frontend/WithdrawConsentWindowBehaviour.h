// The confirmation over the settings screen before the analytics consent is withdrawn. Hidden
// at scene start (authored: window scale 0, blocker and both buttons disabled). Its safe
// choice, keep, is the primary button and also what the back key does; withdraw records the
// refusal in the profile, stops the analytics and deletes their files, and the window closes
// only once that deletion has reached the storage (in the browser, the page's IndexedDB).
#pragma once

#include "engine/content/Registry.h"
#include "engine/object/Component.h"
#include "engine/object/Handle.h"
#include "game/core/IBackKeyTarget.h"

namespace engine {
class Button;
class Image;
}  // namespace engine

namespace yandrel {

class FxTransformScaleAnimation;

class WithdrawConsentWindowBehaviour : public engine::Component, public IBackKeyTarget {
    YANDREL_REFLECT
public:
    // While shown, the back key keeps the consent (nothing, while a withdrawal waits).
    bool TakesBackKey() const override;
    void OnBackKey() override;
    void Show();
    bool IsWindowVisible() const { return _isWindowVisible; }

protected:
    void OnStart() override;
    // A withdrawal waits here for the storage.
    void OnUpdate() override;
    void OnDestroy() override;

private:
    void Hide();
    void Withdraw();
    void SetButtonsEnabled(bool enabled);

    engine::Handle<engine::Button> _keepButton;
    engine::Handle<engine::Button> _withdrawButton;
    engine::Handle<FxTransformScaleAnimation> _animatedWindow;
    engine::Handle<engine::Image> _raycastBlocker;
    bool _isWindowVisible = false;
    bool _waitingForStorage = false;
};

}  // namespace yandrel
