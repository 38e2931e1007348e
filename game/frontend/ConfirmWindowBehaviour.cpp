/*
 * Runs one yes-or-no question at a time. Ask stores the callback and opens the window, the keep
 * button and the back key go to Hide, and the confirm button goes to Confirm, which closes the
 * window before running the callback. _isWindowVisible and _confirmed change together in Ask and
 * Hide, so a closed window holds no callback.
 */
#include "game/frontend/ConfirmWindowBehaviour.h"

#include "engine/content/Registration.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/frontend/FrontendHelpers.h"
#include "game/presentation/FxTransformScaleAnimation.h"

YANDREL_REGISTER_COMPONENT(yandrel::ConfirmWindowBehaviour, YFIELD(_keepButton), YFIELD(_confirmButton),
                           YFIELD(_animatedWindow), YFIELD(_raycastBlocker))

namespace yandrel {

void ConfirmWindowBehaviour::OnStart() {
    FrontendHelpers::AddClickSound(world(), {_keepButton.get(), _confirmButton.get()},
                                   "ConfirmWindowBehaviour.Start()");
    // The listeners go through a handle, so a click after the window is gone does nothing.
    const engine::Handle<ConfirmWindowBehaviour> self(this);
    if (engine::Button* keep = _keepButton.get()) {
        keep->onClick.AddListener([self] {
            if (ConfirmWindowBehaviour* window = self.get()) window->Hide();
        });
    }
    if (engine::Button* confirm = _confirmButton.get()) {
        confirm->onClick.AddListener([self] {
            if (ConfirmWindowBehaviour* window = self.get()) window->Confirm();
        });
    }
}

void ConfirmWindowBehaviour::OnDestroy() {
    for (auto* button : {&_keepButton, &_confirmButton}) {
        if (engine::Button* b = button->get()) b->onClick.RemoveAllListeners();
    }
}

// Asking again while the window is open replaces the earlier callback, which then never runs.
void ConfirmWindowBehaviour::Ask(std::function<void()> confirmed) {
    _confirmed = std::move(confirmed);
    if (engine::Image* blocker = _raycastBlocker.get()) blocker->SetEnabled(true);
    SetButtonsEnabled(true);
    if (FxTransformScaleAnimation* window = _animatedWindow.get()) window->ScaleUp();
    _isWindowVisible = true;
}

void ConfirmWindowBehaviour::Hide() {
    if (engine::Image* blocker = _raycastBlocker.get()) blocker->SetEnabled(false);
    SetButtonsEnabled(false);
    if (FxTransformScaleAnimation* window = _animatedWindow.get()) window->ScaleDown();
    _isWindowVisible = false;
    // Dropping the callback keeps a declined question from running later, and frees what it
    // captured.
    _confirmed = nullptr;
}

void ConfirmWindowBehaviour::Confirm() {
    // A confirm that arrives after the window has closed is ignored.
    if (!_isWindowVisible) return;
    // Taken out first: what it runs may load another scene and destroy this window.
    std::function<void()> confirmed = std::move(_confirmed);
    Hide();
    // Runs from a local copy and as the last statement, so no member is touched after it.
    if (confirmed) confirmed();
}

void ConfirmWindowBehaviour::SetButtonsEnabled(bool enabled) {
    for (auto* button : {&_keepButton, &_confirmButton}) {
        if (engine::Button* b = button->get()) b->SetEnabled(enabled);
    }
}

}  // namespace yandrel
