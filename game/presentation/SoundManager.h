// Plays the level and interface sounds and keeps the mute setting.
// It takes its place in the object tree now; its behaviour comes with its own subsystem.
#pragma once

#include "engine/object/Component.h"

namespace yandrel {

class SoundManager : public engine::Component {
public:
    SoundManager() = default;
};

}  // namespace yandrel
