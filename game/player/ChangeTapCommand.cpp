#include "game/player/ChangeTapCommand.h"

#include "engine/object/World.h"
#include "game/player/TapBehaviour.h"

namespace yandrel {

void ChangeTapCommand::Execute() {
    engine::World* world = engine::World::Current();
    if (TapBehaviour* tap = world ? world->FindFirst<TapBehaviour>() : nullptr) tap->ChangeTap(_tap);
}

}  // namespace yandrel
