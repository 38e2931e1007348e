/*
 * Looks up a level id in the models built by LevelDefinitions and stores the match in Models as
 * the current one. It therefore has to run after the level data is built.
 */
#include "game/story/SetLevelModelToCurrentCommand.h"

#include <stdexcept>

#include "game/core/Definitions.h"
#include "game/core/Main.h"
#include "game/core/Models.h"
#include "game/story/LevelDefinitions.h"

namespace yandrel {

void SetLevelModelToCurrentCommand::Execute() {
    Definitions* definitions = Main::Definitions();
    Models* models = Main::Models();
    if (!definitions || !models)
        throw std::logic_error("SetLevelModelToCurrentCommand.Execute(): no in-game scene is loaded");
    if (!definitions->LevelDefinitions)
        throw std::logic_error(
            "SetLevelModelToCurrentCommand.Execute(): the in-game root has no LevelDefinitions");
    const auto& data = definitions->LevelDefinitions->LevelData;
    const auto it = data.find(_levelName);
    // The match is exact, including letter case, so "lvl_001" does not find "Lvl_001". Throwing
    // before the assignment leaves the earlier current model in place.
    if (it == data.end())
        throw std::out_of_range("SetLevelModelToCurrentCommand.Execute(): the level rows have no level \"" +
                                _levelName + "\"");
    models->CurrentLevelModel = it->second;
}

}  // namespace yandrel
