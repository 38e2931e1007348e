/*
 * Fills the profile at start: the loaded one if it really is a player profile, otherwise a new
 * one, so the pointer is set once OnStart returns.
 */
#include "game/persistence/GameManager.h"

#include "engine/content/Registration.h"
#include "game/core/AppContext.h"
#include "game/core/Constants.h"
#include "game/persistence/SaveFileManager.h"

YANDREL_REGISTER_COMPONENT(yandrel::GameManager)

namespace yandrel {

GameManager::GameManager() = default;
GameManager::~GameManager() = default;

void GameManager::OnStart() {
    TryLoadExistingPlayerProfile();
    // A fresh profile is not written until one of its fields changes.
    if (!_playerProfile) _playerProfile = std::make_unique<PlayerProfileModel>();
}

void GameManager::TryLoadExistingPlayerProfile() {
    SaveFileManager* saves = AppContext::SaveManagerDeprecated.get();
    if (!saves) return;
    std::unique_ptr<ISaveable> loaded = saves->Load(Constants::PLAYER_PROFILE_FILENAME);
    if (auto* profile = dynamic_cast<PlayerProfileModel*>(loaded.get())) {
        // Released only after the cast succeeded; an object of another type stays with the loaded
        // pointer and is freed at the end of the function.
        loaded.release();
        _playerProfile.reset(profile);
    }
}

}  // namespace yandrel
