// One authored level row of the in-game scene (refilled from the level list by
// `yandrel-content refill-level-rows`, then edited by hand).
#pragma once

#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/content/Assets.h"
#include "game/story/DecisionExploredMaterial.h"

namespace yandrel {

struct LevelDataInspector {
    std::string LevelName;
    engine::AssetLink<engine::AudioClip> Sound;
    bool Loop = false;
    yandrel::DecisionExploredMaterial DecisionExploredMaterial = yandrel::DecisionExploredMaterial::Glowing;
};

}  // namespace yandrel
