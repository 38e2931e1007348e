// The autosave a story level makes as it starts: `autosave.json` beside the profile, holding
// the level, the decisions accepted so far and the save's details (a save keeps no position, so
// that is all a save holds). A small mark in a corner says it was saved; a failed autosave says
// so once a run, since the player can do nothing about it but should not count on it.
#pragma once

#include <string>
#include <vector>

namespace engine {
class SceneObject;
}

namespace yandrel {

class Autosave {
public:
    // Saves the game on `level` (named by its level id) and puts the mark under it; returns the
    // mark, to be removed after `showSeconds`, or null when nothing is shown.
    static engine::SceneObject* Write(engine::SceneObject& level, const std::vector<std::string>& accepted,
                                      double playedSeconds, double& showSeconds);
};

}  // namespace yandrel
