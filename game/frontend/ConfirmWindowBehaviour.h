// A question over a screen before something that cannot be undone, such as a new story that
// would replace the autosave. Hidden at scene start (authored: window scale 0, blocker and both
// buttons disabled). Its safe choice, keep, is the primary button and also what the back key
// does; the other button runs what the screen asked it to confirm, after the window is closed.
#pragma once

#include <functional>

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

class ConfirmWindowBehaviour : public engine::Component, public IBackKeyTarget {
    YANDREL_REFLECT
public:
    // Shows the window; `confirmed` runs once if the player confirms, never if they keep.
    void Ask(std::function<void()> confirmed);
    bool IsWindowVisible() const { return _isWindowVisible; }

    bool TakesBackKey() const override { return _isWindowVisible; }
    void OnBackKey() override { Hide(); }

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    void Hide();
    void Confirm();
    void SetButtonsEnabled(bool enabled);

    engine::Handle<engine::Button> _keepButton;
    engine::Handle<engine::Button> _confirmButton;
    engine::Handle<FxTransformScaleAnimation> _animatedWindow;
    engine::Handle<engine::Image> _raycastBlocker;
    std::function<void()> _confirmed;
    bool _isWindowVisible = false;
};

}  // namespace yandrel
