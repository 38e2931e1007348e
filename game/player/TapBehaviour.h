// The tap marker: a small mesh shown at the player's destination while it is under way.
// Every level screen creates one.
#pragma once

#include <glm/vec3.hpp>

#include "engine/object/Component.h"
#include "engine/object/Handle.h"

namespace engine {
class MeshRenderer;
}

namespace yandrel {

class TapBehaviour : public engine::Component {
public:
    // Shows the marker and moves it to `tap`.
    void ChangeTap(const glm::vec3& tap);
    // Hides the marker where it is.
    void DisableTap();

protected:
    void OnCreate() override;

private:
    engine::Handle<engine::MeshRenderer> _meshRenderer;
};

}  // namespace yandrel
