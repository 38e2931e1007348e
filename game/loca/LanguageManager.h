// Keeps the chosen language: the only place that reads or changes it in the player profile.
// A change is written to the profile file at once and reloads the text tables. Both
// references are set in the Init scene; it does nothing when created.
#pragma once

#include "engine/content/Registry.h"
#include "engine/object/Component.h"
#include "engine/object/Handle.h"
#include "game/loca/Language.h"

namespace yandrel {

class GameManager;
class SaveFileManager;

class LanguageManager : public engine::Component {
    YANDREL_REFLECT
public:
    LanguageManager() = default;

    // The profile's ChosenLanguage; the default language (Slovak) while there is no profile.
    Language GetLanguage() const;
    // The profile's HasChosenLanguage: the player has picked a language once.
    bool LanguageExists() const;
    // Records the language in the profile, writes the whole profile to "profile.DATA" and
    // reloads the text tables for it, also when it was the language already chosen. A
    // failed save is logged by the save file manager; the language still applies for the run.
    void SetLanguage(Language language);

private:
    engine::Handle<yandrel::GameManager> _gameManager;
    engine::Handle<yandrel::SaveFileManager> _saveManager;
};

}  // namespace yandrel
