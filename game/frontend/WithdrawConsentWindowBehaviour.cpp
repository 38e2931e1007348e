/*
 * Runs the confirmation window through which the player takes back the analytics consent. Show()
 * opens it; the keep button and the back key both lead to Hide(), while the withdraw button leads
 * to Withdraw(). That method records the refusal in the profile, tells the tracker and sets
 * _waitingForStorage. OnUpdate() then asks about pending persistent writes and hides the window
 * once there are none. While that flag is set, the back key does nothing and a second Withdraw()
 * returns at once.
 */
#include "game/frontend/WithdrawConsentWindowBehaviour.h"

#include "engine/base/Log.h"
#include "engine/content/Registration.h"
#include "engine/files/PersistentWrites.h"
#include "engine/object/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/core/AppContext.h"
#include "game/core/Constants.h"
#include "game/frontend/FrontendHelpers.h"
#include "game/persistence/GameManager.h"
#include "game/persistence/SaveFileManager.h"
#include "game/presentation/FxTransformScaleAnimation.h"
#include "game/tracking/ExponeaTrackManager.h"

YANDREL_REGISTER_COMPONENT(yandrel::WithdrawConsentWindowBehaviour, YFIELD(_keepButton), YFIELD(_withdrawButton),
                           YFIELD(_animatedWindow), YFIELD(_raycastBlocker))

namespace yandrel {

void WithdrawConsentWindowBehaviour::OnStart() {
    FrontendHelpers::AddClickSound(world(), {_keepButton.get(), _withdrawButton.get()},
                                   "WithdrawConsentWindowBehaviour.Start()");
    // The listeners capture a handle instead of `this` and resolve it on each click, so a click
    // does nothing once the handle gives null.
    const engine::Handle<WithdrawConsentWindowBehaviour> self(this);
    if (engine::Button* keep = _keepButton.get()) {
        keep->onClick.AddListener([self] {
            if (WithdrawConsentWindowBehaviour* window = self.get()) window->Hide();
        });
    }
    if (engine::Button* withdraw = _withdrawButton.get()) {
        withdraw->onClick.AddListener([self] {
            if (WithdrawConsentWindowBehaviour* window = self.get()) window->Withdraw();
        });
    }
}

void WithdrawConsentWindowBehaviour::OnUpdate() {
    if (_waitingForStorage) {
        if (engine::PersistentWrites::IsPending()) return;
        // Cleared before hiding, so this branch runs once for each withdrawal.
        _waitingForStorage = false;
        engine::Log::Info("WithdrawConsentWindowBehaviour.Withdraw(): the consent is withdrawn and its data deleted");
        Hide();
    }
}

// Stays true during the wait for the storage, because Hide() has not run yet; OnBackKey() then
// ignores the press.
bool WithdrawConsentWindowBehaviour::TakesBackKey() const { return _isWindowVisible; }

void WithdrawConsentWindowBehaviour::OnBackKey() {
    if (!_waitingForStorage) Hide();
}

void WithdrawConsentWindowBehaviour::OnDestroy() {
    for (auto* button : {&_keepButton, &_withdrawButton}) {
        // Removes all the listeners of both buttons, not just the two added in OnStart().
        if (engine::Button* b = button->get()) b->onClick.RemoveAllListeners();
    }
}

void WithdrawConsentWindowBehaviour::Show() {
    if (engine::Image* blocker = _raycastBlocker.get()) blocker->SetEnabled(true);
    // Hide() and Withdraw() both leave the buttons disabled, so each opening has to enable them
    // again.
    SetButtonsEnabled(true);
    if (FxTransformScaleAnimation* window = _animatedWindow.get()) window->ScaleUp();
    _isWindowVisible = true;
}

void WithdrawConsentWindowBehaviour::Hide() {
    if (engine::Image* blocker = _raycastBlocker.get()) blocker->SetEnabled(false);
    SetButtonsEnabled(false);
    if (FxTransformScaleAnimation* window = _animatedWindow.get()) window->ScaleDown();
    _isWindowVisible = false;
}

// The profile keeps its form: the flag the consent screen set goes back to false, so the next
// start asks again. The analytics stop even when the file cannot be written (the save file
// manager logs why).
void WithdrawConsentWindowBehaviour::Withdraw() {
    if (_waitingForStorage) return;
    AppContext* context = FrontendHelpers::FindContext(world());
    GameManager* game = context ? context->GameManager.get() : nullptr;
    PlayerProfileModel* profile = game ? game->PlayerProfile() : nullptr;
    // A missing profile or save manager is only logged. The method goes on from there, so the
    // tracker is still told about the withdrawal.
    if (profile) {
        // Changed before Save(), which is handed this profile to write.
        profile->HasAcceptedGdpr = false;
        if (SaveFileManager* save = context->SaveManager.get()) {
            save->Save(*profile, Constants::PLAYER_PROFILE_FILENAME);
        } else {
            engine::Log::Error("WithdrawConsentWindowBehaviour.Withdraw(): there is no save file manager");
        }
    } else {
        engine::Log::Error("WithdrawConsentWindowBehaviour.Withdraw(): there is no player profile");
    }
    // `context` can be null here, since the profile branch above does not return.
    if (ExponeaTrackManager* tracker = context ? context->TrackManager.get() : nullptr) {
        tracker->WithdrawConsent();
    } else {
        engine::Log::Error("WithdrawConsentWindowBehaviour.Withdraw(): there is no track manager");
    }
    // Nothing more to choose; the window stays until the storage has the deletion.
    SetButtonsEnabled(false);
    // From here OnUpdate() closes the window. If no write is pending, that happens at its next
    // call.
    _waitingForStorage = true;
}

void WithdrawConsentWindowBehaviour::SetButtonsEnabled(bool enabled) {
    for (auto* button : {&_keepButton, &_withdrawButton}) {
        if (engine::Button* b = button->get()) b->SetEnabled(enabled);
    }
}

}  // namespace yandrel
