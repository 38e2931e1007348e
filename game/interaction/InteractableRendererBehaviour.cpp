/*
 * Puts a material on a set of mesh renderers gathered at creation, either in every slot or in the
 * first one only. The renderers are held through handles, so one destroyed later is skipped in
 * both cases.
 */
#include "game/interaction/InteractableRendererBehaviour.h"

#include "engine/content/Registration.h"
#include "engine/object/SceneObject.h"
#include "engine/render/Renderers.h"

YANDREL_REGISTER_COMPONENT(yandrel::InteractableRendererBehaviour)

namespace yandrel {

void InteractableRendererBehaviour::OnCreate() {
    std::vector<engine::MeshRenderer*> found;
    object().GetComponentsInChildren(found);
    _renderers.assign(found.begin(), found.end());
}

std::vector<engine::AssetRef<engine::Material>>
InteractableRendererBehaviour::ReplaceAllMaterialsInRendererWith(
    const engine::AssetRef<engine::Material>& material, size_t numMaterials) {
    // The list is as long as the renderer's present slot count, so the number of slots stays the
    // same: a renderer with three materials gets three references to the one given.
    return std::vector<engine::AssetRef<engine::Material>>(numMaterials, material);
}

void InteractableRendererBehaviour::ApplyToAllMaterialsInAllRenderers(
    const engine::AssetRef<engine::Material>& material) {
    for (const auto& handle : _renderers) {
        if (engine::MeshRenderer* renderer = handle.get())
            renderer->SetMaterials(ReplaceAllMaterialsInRendererWith(material, renderer->materials().size()));
    }
}

void InteractableRendererBehaviour::ApplyMaterialToAllRenderers(
    const engine::AssetRef<engine::Material>& material) {
    for (const auto& handle : _renderers) {
        if (engine::MeshRenderer* renderer = handle.get()) renderer->SetMaterial(material, 0);
    }
}

}  // namespace yandrel
