// Whether the saved game of a profile can be continued with the story of the content folder:
// its level must be a level of the level list (its level id exactly) and every decision it
// accepted a decision of the story files; and the story must still lead there: the accepted
// decisions, taken in the saved order from the start of a new game (of the tutorial, for a
// save made in the tutorial), must each be open when taken and stand on the level reached so
// far, and lead to the saved level, on which at least one decision must then be open. A save
// from another version of the story can name what this one does not hold, or find its way
// re-wired; continuing it would stop the in-game scene or strand the player on a level with
// no way on, so the load screen, `--continue` and `yandrel-profile check` ask here first.
#pragma once

#include <string>
#include <vector>

namespace yandrel {

class PlayerProfileModel;

struct SavedGameProblem {
    enum class Kind {
        UnknownLevel,     // the saved level is not in the level list
        UnknownDecision,  // an accepted decision is not in the story files
        StoryUnreadable,  // the level list, the story files or the in-game scene cannot be read
        OffTheStory,      // the decisions, taken in order, do not lead to the saved level
        Stranded,         // no decision can be taken on the saved level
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
    // decisions in the order of the save (each unknown id once); when all of them are known,
    // the first step of the way there that the story does not take, or else a saved level
    // with no decision open. Empty when it can be continued, and for a profile without a
    // saved game.
    static std::vector<SavedGameProblem> Check(const PlayerProfileModel& profile);
};

}  // namespace yandrel
