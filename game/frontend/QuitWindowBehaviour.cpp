/*
 * Connects the window's two buttons to quitting and hiding, and switches the window between shown
 * and hidden. ToggleVisibility goes by _isWindowVisible alone, not by the state of the animation.
 * Show and Hide each change the blocker, the buttons, the scale animation and that flag together,
 * so a change to one of them needs its counterpart in the other.
 */
#include "game/frontend/QuitWindowBehaviour.h"

#include "engine/app/Application.h"
#include "engine/base/Log.h"
#include "engine/content/Registration.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/presentation/FxTransformScaleAnimation.h"

YANDREL_REGISTER_COMPONENT(yandrel::QuitWindowBehaviour, YFIELD(_quitButton), YFIELD(_closeButton),
                           YFIELD(_animatedWindow), YFIELD(_raycastBlocker))

namespace yandrel {

void QuitWindowBehaviour::OnStart() {
    // The listeners hold a handle instead of this and look it up at click time, so a click that
    // finds the window gone neither quits nor hides.
    const engine::Handle<QuitWindowBehaviour> self(this);
    if (engine::Button* quit = _quitButton.get()) {
        quit->onClick.AddListener([self] {
            engine::Log::Info("QuitWindowBehaviour.Quit(): the player quits the game");
            if (QuitWindowBehaviour* window = self.get()) engine::Application::Quit(window->world());
        });
    }
    if (engine::Button* close = _closeButton.get()) {
        close->onClick.AddListener([self] {
            if (QuitWindowBehaviour* window = self.get()) window->Hide();
        });
    }
}

void QuitWindowBehaviour::OnDestroy() {
    for (auto* button : {&_quitButton, &_closeButton}) {
        if (engine::Button* b = button->get()) b->onClick.RemoveAllListeners();
    }
}

void QuitWindowBehaviour::ToggleVisibility() {
    if (_isWindowVisible) {
        Hide();
    } else {
        Show();
    }
}

void QuitWindowBehaviour::Show() {
    if (engine::Image* blocker = _raycastBlocker.get()) blocker->SetEnabled(true);
    SetButtonsEnabled(true);
    // A missing blocker, button or animation skips only its own part; the flag below still
    // changes, so the next toggle goes the other way.
    if (FxTransformScaleAnimation* window = _animatedWindow.get()) window->ScaleUp();
    _isWindowVisible = true;
}

void QuitWindowBehaviour::Hide() {
    // The blocker goes off before the shrinking starts, so the menu beneath need not wait for the
    // animation.
    if (engine::Image* blocker = _raycastBlocker.get()) blocker->SetEnabled(false);
    SetButtonsEnabled(false);
    if (FxTransformScaleAnimation* window = _animatedWindow.get()) window->ScaleDown();
    _isWindowVisible = false;
}

void QuitWindowBehaviour::SetButtonsEnabled(bool enabled) {
    for (auto* button : {&_quitButton, &_closeButton}) {
        if (engine::Button* b = button->get()) b->SetEnabled(enabled);
    }
}

}  // namespace yandrel
