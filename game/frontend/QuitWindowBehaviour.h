// The quit confirmation over the main menu. Hidden at scene start (authored: window scale
// 0, blocker and both buttons disabled); the back key toggles it (MenuWindowBehaviour). While
// shown, the full-screen raycast blocker keeps taps from the menu beneath; while hidden, its
// buttons are disabled, so that a window scaled to nothing (or still shrinking) takes no tap. The visible
// state changes at once, before the scale animation ends, so a second press during the animation reverses it.
#pragma once

#include "engine/content/Registry.h"
#include "engine/object/Component.h"
#include "engine/object/Handle.h"

namespace engine {
class Button;
class Image;
}  // namespace engine

namespace yandrel {

class FxTransformScaleAnimation;

class QuitWindowBehaviour : public engine::Component {
    YANDREL_REFLECT
public:
    void ToggleVisibility();
    bool IsWindowVisible() const { return _isWindowVisible; }

protected:
    // Quit ends the app (its quit events run, exit code 0); close hides the window. These
    // two buttons have no click sound: the app may be gone before it would play.
    void OnStart() override;
    void OnDestroy() override;

private:
    void Show();
    void Hide();
    void SetButtonsEnabled(bool enabled);

    engine::Handle<engine::Button> _quitButton;
    engine::Handle<engine::Button> _closeButton;
    engine::Handle<FxTransformScaleAnimation> _animatedWindow;
    engine::Handle<engine::Image> _raycastBlocker;
    bool _isWindowVisible = false;
};

}  // namespace yandrel
