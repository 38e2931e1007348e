// The catalogue of level screens (data asset at resource path "LevelList"): each level's
// template, its sound and the picture the load screen shows for a game saved there, each
// loaded when first used (the level's own content pack may not be here before).
#pragma once

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/content/Assets.h"
#include "engine/content/Template.h"
#include "engine/render/Texture.h"

namespace yandrel {

struct LevelList {
    struct LevelInfo {
        engine::AssetLink<engine::Template> Level;  // its name begins with the level id
        engine::AssetLink<engine::AudioClip> Sound;
        bool Loop = false;
        engine::AssetLink<engine::Sprite> Screenshot;  // named after the level id
        // An authoring level (reached with --level only): the story checks of the content
        // tools leave it out. The game itself does not read it.
        bool TestLevel = false;
    };

    std::vector<LevelInfo> Levels;
};

}  // namespace yandrel
