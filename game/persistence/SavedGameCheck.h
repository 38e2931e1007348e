// Whether the saved game of a profile can be continued with the story of the content folder:
// its level must be a level of the level list (its level id exactly) and every decision it
// accepted a decision of the story files. A save from another version of the story can name
// what this one does not hold; continuing it would stop the in-game scene, so the load
// screen and `yandrel-profile check` ask here first.
#pragma once

#include <string>
#include <vector>

namespace yandrel {

class PlayerProfileModel;

struct SavedGameProblem {
    enum class Kind {
        UnknownLevel,     // the saved level is not in the level list
        UnknownDecision,  // an accepted decision is not in the story files
        StoryUnreadable,  // the level list or the story files cannot be read
    };
    Kind kind;
    std::string id;    // the level or decision id; empty for StoryUnreadable
    std::string text;  // one line saying what is wrong
};

class SavedGameCheck {
public:
    // True when the profile holds a saved game: a level and a list of decisions.
    static bool HasSavedGame(const PlayerProfileModel& profile);
    // Every problem of the profile's saved game, in this order: the level, then the
    // decisions in the order of the save (each unknown id once). Empty when it can be
    // continued, and for a profile without a saved game.
    static std::vector<SavedGameProblem> Check(const PlayerProfileModel& profile);
};

}  // namespace yandrel
