// What a ray cast reports about the collider it hit.
#pragma once

#include <glm/vec3.hpp>

namespace engine {

class Collider;
class SceneObject;

// The pointers stay valid for the rest of the frame: destruction happens at its end.
struct RaycastHit {
    Collider* collider = nullptr;
    SceneObject* object = nullptr;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
};

}  // namespace engine
