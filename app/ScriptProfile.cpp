/*
 * Reads and changes single fields of the running game's player profile as text, for the script
 * commands that set and check it. Both entry points fetch the profile anew through LiveProfile and
 * pick the field by comparing names, so a new field needs a branch in each. A write goes through a
 * copy, then into the live profile, then to the save file, in that order.
 */
#include "app/ScriptProfile.h"

#include <sstream>

#include "engine/object/World.h"
#include "game/core/AppContext.h"
#include "game/core/Constants.h"
#include "game/persistence/GameManager.h"
#include "game/persistence/SaveFileManager.h"

namespace yandrel::app {
namespace {

// The position in this list is the number cast to and from Language, so the order must match that
// enum. The count of 3 is repeated in the read and write code below.
const char* const kLanguages[] = {"Slovak", "Czech", "English"};

// Returns null with error set while there is no game manager or it has no profile yet, so callers
// just pass the failure on.
PlayerProfileModel* LiveProfile(const engine::World& world, std::string& error) {
    GameManager* manager = world.FindFirst<GameManager>(true);
    PlayerProfileModel* profile = manager ? manager->PlayerProfile() : nullptr;
    if (!profile) error = "there is no player profile yet (the game manager has not started)";
    return profile;
}

std::optional<bool> ParseBool(const std::string& value) {
    if (value == "true") return true;
    if (value == "false") return false;
    return std::nullopt;
}

std::string ListText(const StringListData& list) {
    std::string text;
    for (size_t i = 0; i < list.items.size(); ++i) {
        if (i > 0) text += ",";
        text += list.items[i].value_or("null");
    }
    return text;
}

// "a,b" gives two items and "a,,b" gives three, the middle one empty. A script does not strip
// quotes, so a typed pair of quotes arrives as two characters and is matched here as the empty
// list.
std::vector<std::string> SplitList(const std::string& value) {
    std::vector<std::string> items;
    if (value.empty() || value == "\"\"") return items;
    std::stringstream in(value);
    std::string item;
    while (std::getline(in, item, ',')) items.push_back(item);
    return items;
}

}  // namespace

std::optional<std::string> ReadProfileField(const engine::World& world, const std::string& field,
                                            std::string& error) {
    const PlayerProfileModel* p = LiveProfile(world, error);
    if (!p) return std::nullopt;
    const auto flag = [](bool b) { return std::string(b ? "true" : "false"); };
    if (field == "HasAcceptedGdpr") return flag(p->HasAcceptedGdpr);
    if (field == "HasChosenLanguage") return flag(p->HasChosenLanguage);
    if (field == "HasSavedInTutorial") return flag(p->HasSavedInTutorial);
    if (field == "ChosenLanguage") {
        const int n = static_cast<int>(p->ChosenLanguage);
        // A value outside the list is shown as its number instead of reading past the array.
        return n >= 0 && n < 3 ? std::string(kLanguages[n]) : std::to_string(n);
    }
    if (field == "SavedLevelId") return p->SavedLevelId.value_or("null");
    if (field == "AcceptedDecisionsId")
        return p->AcceptedDecisionsId ? ListText(*p->AcceptedDecisionsId) : "null";
    error = "the profile has no field \"" + field + "\"";
    return std::nullopt;
}

bool WriteProfileField(engine::World& world, const std::string& field, const std::string& value,
                       std::string& error) {
    PlayerProfileModel* p = LiveProfile(world, error);
    if (!p) return false;
    // Edits go to a copy, so a refused value or a missing save manager leaves the live profile as
    // it was.
    PlayerProfileModel changed = *p;
    if (field == "HasAcceptedGdpr" || field == "HasChosenLanguage" || field == "HasSavedInTutorial") {
        const std::optional<bool> b = ParseBool(value);
        if (!b) {
            error = field + " is true or false, not " + value;
            return false;
        }
        (field == "HasAcceptedGdpr"     ? changed.HasAcceptedGdpr
         : field == "HasChosenLanguage" ? changed.HasChosenLanguage
                                        : changed.HasSavedInTutorial) = *b;
    } else if (field == "ChosenLanguage") {
        int n = -1;
        // Name and number lead to the same index: "Czech" and "1" both give 1. Anything else
        // leaves n at -1.
        for (int i = 0; i < 3; ++i) {
            if (value == kLanguages[i] || value == std::to_string(i)) n = i;
        }
        if (n < 0) {
            error = "ChosenLanguage is Slovak, Czech or English (or 0, 1, 2), not " + value;
            return false;
        }
        changed.ChosenLanguage = static_cast<Language>(n);
    } else if (field == "SavedLevelId") {
        changed.SavedLevelId = value == "null" ? std::nullopt : std::optional<std::string>(value);
    } else if (field == "AcceptedDecisionsId") {
        changed.AcceptedDecisionsId =
            value == "null" ? std::nullopt
                            : std::optional<StringListData>(StringListData::CopyOf(SplitList(value)));
    } else {
        error = "the profile has no field \"" + field + "\"";
        return false;
    }
    SaveFileManager* saves = AppContext::SaveManagerDeprecated.get();
    if (!saves) {
        error = "there is no save file manager to save the profile";
        return false;
    }
    *p = std::move(changed);
    // The live profile already holds the change here, so this failure concerns the file, not the
    // value.
    if (!saves->Save(*p, Constants::PLAYER_PROFILE_FILENAME)) {
        error = "saving the profile failed (see the log)";
        return false;
    }
    return true;
}

}  // namespace yandrel::app
