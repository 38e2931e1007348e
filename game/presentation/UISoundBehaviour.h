// Tells a window which sound to play when it opens, and whether it loops.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/content/Assets.h"
#include "engine/object/Component.h"

namespace yandrel {

class UISoundBehaviour : public engine::Component {
public:
    engine::AssetRef<engine::AudioClip> Sound;
    bool Loop = false;
};

}  // namespace yandrel
