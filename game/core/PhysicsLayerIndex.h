// The collision layers that the game's code tests.
#pragma once

namespace yandrel {

enum class PhysicsLayerIndex {
    Default = 0,        // walkable ground
    Ui = 5,             // user interface: a pointer over this layer is over the interface
    Interactable = 9,   // what the player's detector reports as in range
    TutorialFloor = 10  // walkable ground of the tutorial, also the tutorial's start target
};

constexpr int ToInt(PhysicsLayerIndex layer) { return static_cast<int>(layer); }

}  // namespace yandrel
