// The in-game state shared by the screens of one in-game scene.
#pragma once

#include <memory>

namespace yandrel {

class LevelModel;

struct Models {
    // The model of the level screen being shown; empty until the first level screen.
    std::shared_ptr<LevelModel> CurrentLevelModel;
};

}  // namespace yandrel
