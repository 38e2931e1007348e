/*
 * Works directly on the profile held by the game manager and keeps no copy of the language, so
 * readers see a change at once. Without a game manager or a profile the two getters fall back to
 * fixed answers, while the setter logs an error and changes nothing.
 */
#include "game/loca/LanguageManager.h"

#include "engine/base/Log.h"
#include "engine/content/Registration.h"
#include "game/core/AppContext.h"
#include "game/core/Constants.h"
#include "game/loca/LocaManager.h"
#include "game/persistence/GameManager.h"
#include "game/persistence/SaveFileManager.h"

YANDREL_REGISTER_COMPONENT(yandrel::LanguageManager, YFIELD(_gameManager), YFIELD(_saveManager))

namespace yandrel {

Language LanguageManager::GetLanguage() const {
    const PlayerProfileModel* profile = _gameManager ? _gameManager->PlayerProfile() : nullptr;
    return profile ? profile->ChosenLanguage : Language::Slovak;
}

// GetLanguage answers Slovak both for a player who picked it and when there is no profile; this
// flag tells the two apart.
bool LanguageManager::LanguageExists() const {
    const PlayerProfileModel* profile = _gameManager ? _gameManager->PlayerProfile() : nullptr;
    return profile && profile->HasChosenLanguage;
}

void LanguageManager::SetLanguage(Language language) {
    PlayerProfileModel* profile = _gameManager ? _gameManager->PlayerProfile() : nullptr;
    if (!profile) {
        engine::Log::Error("LanguageManager.SetLanguage(): " + Describe() +
                           " has no game manager with a player profile; the language stays as it was");
        return;
    }
    profile->HasChosenLanguage = true;
    profile->ChosenLanguage = language;
    // A missing save manager costs only the saving: the profile already holds the new language and
    // the texts are still reloaded.
    if (_saveManager) {
        _saveManager->Save(*profile, Constants::PLAYER_PROFILE_FILENAME);
    } else {
        engine::Log::Error("LanguageManager.SetLanguage(): " + Describe() +
                           " has no save file manager; the language is not saved");
    }
    // Must follow the change to the profile: LocaDefinitions asks GetLanguage which language to
    // load, so an earlier reload would bring back the old texts.
    if (AppContext::LocaManager) AppContext::LocaManager->InitializeLocaDefinitions();
}

}  // namespace yandrel
