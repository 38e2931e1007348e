/*
 * Shows and hides the marker through its mesh renderer alone, so the object itself stays active
 * while hidden. Without a renderer the marker still moves but is not switched.
 */
#include "game/player/TapBehaviour.h"

#include "engine/content/Registration.h"
#include "engine/object/SceneObject.h"
#include "engine/render/Renderers.h"

YANDREL_REGISTER_COMPONENT(yandrel::TapBehaviour)

namespace yandrel {

void TapBehaviour::OnCreate() { _meshRenderer = object().GetComponent<engine::MeshRenderer>(); }

void TapBehaviour::ChangeTap(const glm::vec3& tap) {
    if (_meshRenderer) _meshRenderer->SetEnabled(true);
    transform().SetPosition(tap);
}

void TapBehaviour::DisableTap() {
    if (_meshRenderer) _meshRenderer->SetEnabled(false);
}

}  // namespace yandrel
