/*
 * Finds the marker afresh at each execution and passes the call on to it.
 */
#include "game/player/DisableTapCommand.h"

#include "engine/object/World.h"
#include "game/player/TapBehaviour.h"

namespace yandrel {

void DisableTapCommand::Execute() {
    if (TapBehaviour* tap = _world.FindFirst<TapBehaviour>()) tap->DisableTap();
}

}  // namespace yandrel
