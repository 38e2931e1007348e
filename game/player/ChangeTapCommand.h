// Shows the level's tap marker at a point; does nothing when the scene has no marker.
#pragma once

#include <glm/vec3.hpp>

#include "game/core/ICommand.h"

namespace yandrel {

class ChangeTapCommand : public ICommand {
public:
    explicit ChangeTapCommand(const glm::vec3& newtap) : _tap(newtap) {}
    void Execute() override;

private:
    glm::vec3 _tap;
};

}  // namespace yandrel
