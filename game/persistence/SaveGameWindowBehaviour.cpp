/*
 * Shows the player how a save ended, in one panel that switches between three messages. Open
 * either settles the result at once or, while the storage copy is pending, leaves it to OnUpdate,
 * which polls until the copy ends. _waitingForStorage records that this window has asked for
 * Await(true), and Await is called only when that flag changes, so each request is taken back
 * once, even if the window is destroyed while waiting.
 */
#include "game/persistence/SaveGameWindowBehaviour.h"

#include "engine/base/Log.h"
#include "engine/content/Registration.h"
#include "engine/files/PersistentWrites.h"
#include "engine/object/SceneObject.h"
#include "engine/object/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/core/AppContext.h"
#include "game/player/GameplayControlsTriggerBehaviour.h"
#include "game/presentation/SoundManager.h"

YANDREL_REGISTER_COMPONENT(yandrel::SaveGameWindowBehaviour, YFIELD(_okButton), YFIELD(_windowPanel),
                           YFIELD(_raycastBlocker), YFIELD(_savedMessage), YFIELD(_failedMessage), YFIELD(_savingMessage))

namespace yandrel {

void SaveGameWindowBehaviour::OnStart() {
    // Called for its side effect: it caches the parent's component before the first Open or Hide
    // needs it.
    ControlsFreeze();
    engine::Button* ok = _okButton.get();
    if (!ok) {
        engine::Log::Error("SaveGameWindowBehaviour.Start(): " + Describe() + " has no OK button; it cannot be closed");
        return;
    }
    const AppContext* context = world().FindFirst<AppContext>();
    if (SoundManager* sound = context ? context->SoundManager.get() : nullptr) sound->AddSoundToAllButtons({ok});
    // The listener captures a handle instead of this, so a click that comes after the window is
    // gone finds null and does nothing.
    const engine::Handle<SaveGameWindowBehaviour> self(this);
    ok->onClick.AddListener([self] {
        if (SaveGameWindowBehaviour* window = self.get()) window->Hide();
    });
}

void SaveGameWindowBehaviour::OnDestroy() {
    if (_waitingForStorage) engine::PersistentWrites::Await(false);
    _waitingForStorage = false;
    if (engine::Button* ok = _okButton.get()) ok->onClick.RemoveAllListeners();
}

GameplayControlsTriggerBehaviour* SaveGameWindowBehaviour::ControlsFreeze() {
    // Only a found component is cached; a miss is looked up again on the next call and gives null,
    // so callers must check.
    if (!_controlsFreeze) {
        engine::SceneObject* parent = object().parent();
        if (GameplayControlsTriggerBehaviour* found =
                parent ? parent->GetComponent<GameplayControlsTriggerBehaviour>() : nullptr) {
            _controlsFreeze = engine::Handle<GameplayControlsTriggerBehaviour>(found);
        }
    }
    return _controlsFreeze.get();
}

bool SaveGameWindowBehaviour::TakesBackKey() const { return IsShown(); }

// While the copy runs the key is taken and does nothing: the player learns how the save ended.
void SaveGameWindowBehaviour::OnBackKey() {
    if (!_waitingForStorage) Hide();
}

void SaveGameWindowBehaviour::OnUpdate() {
    if (!_waitingForStorage || engine::PersistentWrites::IsPending()) return;
    // Cleared before the result is shown, so this branch runs once per wait.
    _waitingForStorage = false;
    engine::PersistentWrites::Await(false);
    const bool copied = !engine::PersistentWrites::LastCopyFailed();
    if (!copied) engine::Log::Error("SaveGameWindowBehaviour: the save did not reach the storage; the game is not saved");
    ShowState(false, copied);
    if (copied) engine::PersistentWrites::AskToKeep();
}

void SaveGameWindowBehaviour::Show() { Open(true); }

void SaveGameWindowBehaviour::ShowFailed() { Open(false); }

bool SaveGameWindowBehaviour::IsShown() const {
    const engine::SceneObject* panel = _windowPanel.get();
    return panel && panel->activeSelf();
}

void SaveGameWindowBehaviour::Open(bool saved) {
    const bool wasWaiting = _waitingForStorage;
    // A failed save never waits, even with a copy pending. Show during a copy and then ShowFailed
    // turns the flag from true to false, so the next line ends the Await and the failure text
    // appears with OK enabled.
    _waitingForStorage = saved && engine::PersistentWrites::IsPending();
    if (_waitingForStorage != wasWaiting) engine::PersistentWrites::Await(_waitingForStorage);
    ShowState(_waitingForStorage, saved);
    if (saved && !_waitingForStorage) engine::PersistentWrites::AskToKeep();
    if (engine::Image* blocker = _raycastBlocker.get()) blocker->SetEnabled(true);
    if (engine::SceneObject* panel = _windowPanel.get()) panel->SetActive(true);
    // Already enabled by the pause that led here; enabling it again raises nothing.
    if (GameplayControlsTriggerBehaviour* freeze = ControlsFreeze()) freeze->SetEnabled(true);
}

// One message is active for any input: (true, either) gives saving, (false, true) saved, (false,
// false) failed.
void SaveGameWindowBehaviour::ShowState(bool saving, bool saved) {
    if (engine::SceneObject* message = _savingMessage.get()) message->SetActive(saving);
    if (engine::SceneObject* message = _savedMessage.get()) message->SetActive(!saving && saved);
    if (engine::SceneObject* message = _failedMessage.get()) message->SetActive(!saving && !saved);
    if (engine::Button* ok = _okButton.get()) ok->SetEnabled(!saving);
}

// Leaves _waitingForStorage alone: during a wait OnBackKey does not call this and ShowState keeps
// OK disabled.
void SaveGameWindowBehaviour::Hide() {
    if (engine::Image* blocker = _raycastBlocker.get()) blocker->SetEnabled(false);
    if (engine::SceneObject* panel = _windowPanel.get()) panel->SetActive(false);
    if (GameplayControlsTriggerBehaviour* freeze = ControlsFreeze()) freeze->SetEnabled(false);
}

}  // namespace yandrel
