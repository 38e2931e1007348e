#pragma once

#include <optional>
#include <string>

#include "game/loca/Language.h"
#include "game/persistence/ISaveable.h"
#include "game/persistence/StringListData.h"

namespace yandrel {

// The one player profile: privacy consent, language choice and the last saved game. The
// fields are in file order; a fresh profile has every field at its zero value.
class PlayerProfileModel : public ISaveable {
public:
    bool HasAcceptedGdpr = false;
    bool HasChosenLanguage = false;
    Language ChosenLanguage = Language::Slovak;
    bool HasSavedInTutorial = false;
    std::optional<std::string> SavedLevelId;
    // Absent and present-but-empty differ: the main menu offers loading only with a list.
    std::optional<StringListData> AcceptedDecisionsId;

    bool operator==(const PlayerProfileModel& other) const;
};

}  // namespace yandrel
