/*
 * Registers the drawable components and their fields with the content system, and keeps the list
 * of enabled directional lights. A light enters the list in OnEnable and leaves it in OnDisable,
 * so Active can pick one without searching the world.
 */
#include "engine/render/Renderers.h"

#include <algorithm>

#include "engine/content/Registration.h"
#include "engine/object/SceneObject.h"

YANDREL_REGISTER_ENUM(engine::PrimitiveMesh, {"Box", 0}, {"Capsule", 1}, {"Sphere", 2}, {"Plane", 3},
                      {"Quad", 4})
YANDREL_REGISTER_COMPONENT(engine::MeshRenderer, ::engine::MakeField<Self>("mesh", &Self::mesh_),
                           ::engine::MakeField<Self>("materials", &Self::materials_))
YANDREL_REGISTER_COMPONENT(engine::SpriteRenderer, ::engine::MakeField<Self>("sprite", &Self::sprite_),
                           ::engine::MakeField<Self>("color", &Self::color_),
                           ::engine::MakeField<Self>("sortingOrder", &Self::sortingOrder_))
YANDREL_REGISTER_COMPONENT(engine::DirectionalLight, YFIELD(color), YFIELD(intensity), YFIELD(ambient))

namespace engine {
namespace {

std::vector<DirectionalLight*>& Lights() {
    static std::vector<DirectionalLight*> lights;
    return lights;
}

}  // namespace

void MeshRenderer::SetMaterial(AssetRef<Material> material, size_t slot) {
    // Grows the list up to the slot and leaves new slots before it empty: setting slot 2 on an
    // empty list gives two empty slots and the material.
    if (materials_.size() <= slot) materials_.resize(slot + 1);
    materials_[slot] = std::move(material);
}

DirectionalLight* DirectionalLight::Active() {
    for (DirectionalLight* l : Lights()) {
        // Lights about to be destroyed are passed over, since they may still be in the list.
        if (!l->IsPendingDestroy() && !l->object().IsPendingDestroy()) return l;
    }
    return nullptr;
}

void DirectionalLight::OnEnable() {
    Lights().push_back(this);
}

void DirectionalLight::OnDisable() {
    auto& lights = Lights();
    // Removal keeps the order of the rest, so the light enabled next takes over.
    lights.erase(std::remove(lights.begin(), lights.end(), this), lights.end());
}

}  // namespace engine
