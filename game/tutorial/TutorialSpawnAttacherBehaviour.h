// Places a tutorial hint of the interface, once before its first frame, at the screen position
// of its marker in the level: the active object named like the hint followed by "Spawn"
// ("WalkHint" -> "WalkHintSpawn"). Without a marker the hint stays where it was authored.
#pragma once

#include <glm/vec3.hpp>

#include "engine/object/Component.h"

namespace yandrel {

class TutorialSpawnAttacherBehaviour : public engine::Component {
protected:
    void OnStart() override;

private:
    engine::SceneObject* FindIndiceInLevel() const;
    // The main camera's screen point of `position` (window pixels, z the distance in front of
    // the camera), each coordinate divided by the camera projection scale.
    glm::vec3 TranslateToWorldPositionOnScreen(const glm::vec3& position) const;
};

}  // namespace yandrel
