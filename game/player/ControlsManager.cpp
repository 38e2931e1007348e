/*
 * Turns the popup announcements into a lock on the player and the game clock. It listens only
 * between OnEnable and OnDisable, and looks the player up again on each announcement, so it holds
 * no pointer that a level change could leave stale.
 */
#include "game/player/ControlsManager.h"

#include "engine/content/Registration.h"
#include "engine/object/SceneObject.h"
#include "engine/object/Time.h"
#include "game/core/EventAggregator.h"
#include "game/player/PlayerBehaviour.h"

YANDREL_REGISTER_COMPONENT(yandrel::ControlsManager)

namespace yandrel {

void ControlsManager::OnEnable() {
    EventAggregator::OnWindowPopupShow.Subscribe<&ControlsManager::LockControls>(this);
    EventAggregator::OnWindowPopupHide.Subscribe<&ControlsManager::UnlockControls>(this);
}

void ControlsManager::OnDisable() {
    EventAggregator::OnWindowPopupShow.Unsubscribe<&ControlsManager::LockControls>(this);
    EventAggregator::OnWindowPopupHide.Unsubscribe<&ControlsManager::UnlockControls>(this);
}

PlayerBehaviour* ControlsManager::FindPlayer() const {
    // Disabled players count too: a locked player is found again to be unlocked.
    return object().GetComponentInChildren<PlayerBehaviour>();
}

// Without a player the clock still stops.
void ControlsManager::LockControls() {
    PlayerBehaviour* player = FindPlayer();
    if (IsPlayerInLevel(player)) player->SetEnabled(false);
    engine::Time::SetTimeScale(0.0f);
}

// Sets the clock to 1 whatever its scale was before the lock.
void ControlsManager::UnlockControls() {
    PlayerBehaviour* player = FindPlayer();
    if (IsPlayerInLevel(player)) player->SetEnabled(true);
    engine::Time::SetTimeScale(1.0f);
}

}  // namespace yandrel
