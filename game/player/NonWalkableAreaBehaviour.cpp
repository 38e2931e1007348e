/*
 * Switches off the mesh and sprite renderers of its subtree once, at start. Only the renderers are
 * disabled; deactivating the objects instead would take their colliders out of play too.
 */
#include "game/player/NonWalkableAreaBehaviour.h"

#include <vector>

#include "engine/content/Registration.h"
#include "engine/object/SceneObject.h"
#include "engine/render/Renderers.h"

YANDREL_REGISTER_COMPONENT(yandrel::NonWalkableAreaBehaviour)

namespace yandrel {

void NonWalkableAreaBehaviour::OnStart() {
    std::vector<engine::MeshRenderer*> meshes;
    object().GetComponentsInChildren(meshes);
    for (auto* r : meshes) r->SetEnabled(false);
    std::vector<engine::SpriteRenderer*> sprites;
    object().GetComponentsInChildren(sprites);
    for (auto* r : sprites) r->SetEnabled(false);
}

}  // namespace yandrel
