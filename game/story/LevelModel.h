// What the game needs of one level while it is shown: the information text id, the level
// sound and the material of explored decision points.
#pragma once

#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/content/Assets.h"
#include "engine/render/Material.h"

namespace yandrel {

class LevelModel {
public:
    std::string LevelTextLocaId;
    engine::AssetLink<engine::AudioClip> Sound;  // loaded when the level is shown
    bool Loop = false;
    engine::AssetRef<engine::Material> DecisionExploredMaterial;
};

}  // namespace yandrel
