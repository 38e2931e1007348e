/*
 * Compares two profiles field by field; a field added to the class must be added here too, or its
 * changes go unnoticed.
 */
#include "game/persistence/PlayerProfileModel.h"

namespace yandrel {

bool PlayerProfileModel::operator==(const PlayerProfileModel& other) const {
    return HasAcceptedGdpr == other.HasAcceptedGdpr && HasChosenLanguage == other.HasChosenLanguage &&
           ChosenLanguage == other.ChosenLanguage && HasSavedInTutorial == other.HasSavedInTutorial &&
           SavedLevelId == other.SavedLevelId && AcceptedDecisionsId == other.AcceptedDecisionsId;
}

}  // namespace yandrel
