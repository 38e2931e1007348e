// Locks the player's controls while a popup window is shown: the player's state selection
// stops and the game clock stands still. Every popup-shown announcement locks and every
// popup-hidden announcement unlocks; the announcements are not counted.
#pragma once

#include "engine/object/Component.h"

namespace yandrel {

class PlayerBehaviour;

class ControlsManager : public engine::Component {
public:
    // A player component was found.
    static bool IsPlayerInLevel(const PlayerBehaviour* player) { return player != nullptr; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void LockControls();
    void UnlockControls();
    // The first player among the active screens under the in-game root.
    PlayerBehaviour* FindPlayer() const;
};

}  // namespace yandrel
