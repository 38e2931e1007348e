// What a player wants to know about a save before continuing it: when it was made and how
// long the game had been played. The profile's format stays as it is, so these details live in
// a file of their own beside it (`saved-game.json`), naming the level and the accepted list of
// the save they describe: a profile saved without them (an older version, a save interrupted
// between the two files) is told apart by comparing the two, and the details are then ignored.
// The autosave (`autosave.json`) is a whole save in the same form, since a save holds no
// position: the level, the accepted decisions, where it was made and the details.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>

#include "game/persistence/StringListData.h"

namespace yandrel {

class PlayerProfileModel;

struct SavedGameDetails {
    static constexpr const char* FILE_NAME = "saved-game.json";
    static constexpr const char* AUTOSAVE_FILE_NAME = "autosave.json";
    static constexpr int VERSION = 1;
    // The texts: the load screen's line ({0} the date, {1} the time, {2} the time played), the
    // autosave's mark and its one failure.
    static constexpr const char* DETAILS_LOCA_ID = "loc_load_details";
    static constexpr const char* AUTOSAVED_LOCA_ID = "loc_autosave_done";
    static constexpr const char* AUTOSAVE_FAILED_LOCA_ID = "loc_autosave_failed";

    std::string levelId;
    StringListData accepted;
    bool inTutorial = false;
    std::string savedAt;  // local time of the save, "YYYY-MM-DDTHH:MM:SS"
    int64_t playedSeconds = 0;

    // The details of a save made now on `levelId`, with the game's clock so far.
    static SavedGameDetails Now(std::string levelId, StringListData accepted, bool inTutorial, double playedSeconds,
                                std::time_t now = std::time(nullptr));
    // The file at `path`; nothing when there is none, and nothing, with the file moved aside
    // and one warning, when it is damaged or is not such a file.
    static std::optional<SavedGameDetails> Read(const std::string& path);
    // Written whole or not at all; false with an error line when it failed.
    bool Write(const std::string& path) const;

    // Whether these details belong to the profile's saved game: the same level and list.
    bool Describes(const PlayerProfileModel& profile) const;

    // "2027-01-04" and "18:10" of savedAt (a file without them is damaged).
    std::string Date() const;
    std::string Time() const;
    // "1 h 05 min", "12 min": the time played as the load screen shows it.
    static std::string PlayedText(int64_t seconds);
};

}  // namespace yandrel
