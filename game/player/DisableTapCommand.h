// Hides the level's tap marker; does nothing when the scene has no marker.
#pragma once

#include "game/core/ICommand.h"

namespace engine {
class World;
}

namespace yandrel {

class DisableTapCommand : public ICommand {
public:
    explicit DisableTapCommand(engine::World& world) : _world(world) {}
    void Execute() override;

private:
    engine::World& _world;
};

}  // namespace yandrel
