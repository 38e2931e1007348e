// Picks the in-game input source (mouse or touch) by the device the game runs on.
#pragma once

namespace yandrel {

class IngameInputManager {
public:
    IngameInputManager() = default;
};

}  // namespace yandrel
