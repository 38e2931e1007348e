#include "game/player/DisableTapCommand.h"

#include "engine/object/World.h"
#include "game/player/TapBehaviour.h"

namespace yandrel {

void DisableTapCommand::Execute() {
    engine::World* world = engine::World::Current();
    if (TapBehaviour* tap = world ? world->FindFirst<TapBehaviour>() : nullptr) tap->DisableTap();
}

}  // namespace yandrel
