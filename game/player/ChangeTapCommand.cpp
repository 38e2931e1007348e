/*
 * Looks the marker up in the world at each execution, so no pointer to it is kept.
 */
#include "game/player/ChangeTapCommand.h"

#include "engine/object/World.h"
#include "game/player/TapBehaviour.h"

namespace yandrel {

void ChangeTapCommand::Execute() {
    if (TapBehaviour* tap = _world.FindFirst<TapBehaviour>()) tap->ChangeTap(_tap);
}

}  // namespace yandrel
