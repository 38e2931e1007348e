// A save code: everything a player keeps in the data folder, as one short text to copy into
// another copy of the game (native or web) or to keep when a browser may clear a site's data.
// It holds the profile's saved game (level, accepted decisions, saved in the tutorial), the
// saved game's details, the autosave, the journal (level starts, endings, comics; not the
// history of what was said, which would make it long) and the player's settings.
//
// The text is URL-safe base64 without padding of: a version byte, the story's fingerprint
// (4 bytes, so a code of another story version is refused rather than misread), the raw
// deflate of the contents, and a CRC-32 of all that (checked first, in every format). Levels and decisions are written as their
// index in this story (an id the story does not hold is written out, so the load screen's
// checks name it). Entering a code checks it whole before anything is written: a damaged or
// foreign code, or a save the load screen would not continue, leaves every file as it was.
#pragma once

#include <optional>
#include <string>

#include "game/persistence/PlayerProfileModel.h"

namespace yandrel {

class SaveCode {
public:
    static constexpr int VERSION = 1;
    // The texts the save code window shows.
    static constexpr const char* DAMAGED_LOCA_ID = "loc_savecode_damaged";
    static constexpr const char* OTHER_VERSION_LOCA_ID = "loc_savecode_other_version";
    static constexpr const char* OTHER_STORY_LOCA_ID = "loc_savecode_other_story";
    static constexpr const char* APPLIED_LOCA_ID = "loc_savecode_applied";
    static constexpr const char* WRITE_FAILED_LOCA_ID = "loc_savecode_write_failed";
    // A save the load screen would not continue is refused with the load screen's own words.
    static constexpr const char* CANNOT_CONTINUE_LOCA_ID = "loc_load_cannot_continue";

    struct Result {
        enum class Outcome {
            Applied,       // every file of the code is written
            Damaged,       // not a code, cut short, or changed
            OtherVersion,  // made by a game of another format version
            OtherStory,    // made with another version of the story
            CannotContinue,  // the saved game or the autosave fails the load screen's checks
            WriteFailed,   // a file could not be written (some may be written already)
        };
        Outcome outcome = Outcome::Damaged;
        std::string textId;  // what the window says
        std::string detail;  // for the log: why
        // The profile as written, for the run's live profile to take the saved game from.
        std::optional<PlayerProfileModel> profile;
        bool ok() const { return outcome == Outcome::Applied; }
    };

    // The code of what `folder` holds now; empty, with `fault`, when the story cannot be read.
    static std::string Make(const std::string& folder, std::string& fault);
    // Writes what the code holds into `folder`, or nothing at all. The shared journal and
    // settings of the run are released when written, so the next use reads them again.
    static Result Enter(const std::string& code, const std::string& folder);
};

}  // namespace yandrel
