// What the script commands need to know of the game itself, on top of the engine: where a tap
// must land to hit a world point or an object, where the player can stand to reach an object,
// whether the player is still walking, what print adds about an object, and the layout report
// with the game's own fallback text. The script runner reaches them through ScriptServices.
#pragma once

#include "app/ScriptRunner.h"

namespace engine {
class World;
}

namespace yandrel::app {

// The services for a script run of the game in `world`, which must outlive them.
ScriptServices GameScriptServices(engine::World& world);

}  // namespace yandrel::app
