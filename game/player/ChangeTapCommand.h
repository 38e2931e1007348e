// Shows the level's tap marker at a point; does nothing when the scene has no marker.
#pragma once

#include <glm/vec3.hpp>

#include "game/core/ICommand.h"

namespace engine {
class World;
}

namespace yandrel {

class ChangeTapCommand : public ICommand {
public:
    ChangeTapCommand(engine::World& world, const glm::vec3& newtap) : _world(world), _tap(newtap) {}
    void Execute() override;

private:
    engine::World& _world;
    glm::vec3 _tap;
};

}  // namespace yandrel
