// Owns the player profile for the whole run. Before its first frame it reads the profile
// file through the app's save file manager, or starts a fresh profile when there is none.
#pragma once

#include <memory>

#include "engine/object/Component.h"
#include "game/persistence/PlayerProfileModel.h"

namespace yandrel {

class GameManager : public engine::Component {
public:
    GameManager();
    ~GameManager() override;

    // The live profile, changed in place by whoever writes it (then saved whole). Present
    // once the manager has started.
    PlayerProfileModel* PlayerProfile() const { return _playerProfile.get(); }

protected:
    void OnStart() override;

private:
    void TryLoadExistingPlayerProfile();

    std::unique_ptr<PlayerProfileModel> _playerProfile;
};

}  // namespace yandrel
