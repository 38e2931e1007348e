// Makes the model of a level id the current level model.
#pragma once

#include <string>

#include "game/core/ICommand.h"

namespace yandrel {

class SetLevelModelToCurrentCommand : public ICommand {
public:
    explicit SetLevelModelToCurrentCommand(std::string levelName) : _levelName(std::move(levelName)) {}
    // Throws std::out_of_range when the level rows have no entry for the id.
    void Execute() override;

private:
    std::string _levelName;
};

}  // namespace yandrel
