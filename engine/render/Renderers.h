// What the world draws: mesh renderers (a built-in mesh with one or more material slots,
// each slot drawing the mesh once with its material), sprite renderers, and the one
// directional light.
#pragma once

#include <vector>

#include "engine/base/Color.h"
#include "engine/content/Registry.h"
#include "engine/object/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

class MeshRenderer : public Component {
    YANDREL_REFLECT
public:
    PrimitiveMesh mesh() const { return mesh_; }
    void SetMesh(PrimitiveMesh mesh) { mesh_ = mesh; }
    const std::vector<AssetRef<Material>>& materials() const { return materials_; }
    void SetMaterials(std::vector<AssetRef<Material>> materials) { materials_ = std::move(materials); }
    // The first slot (the one most renderers have).
    AssetRef<Material> material() const { return materials_.empty() ? AssetRef<Material>() : materials_[0]; }
    void SetMaterial(AssetRef<Material> material, size_t slot = 0);

private:
    PrimitiveMesh mesh_ = PrimitiveMesh::Box;
    std::vector<AssetRef<Material>> materials_;
};

class SpriteRenderer : public Component {
    YANDREL_REFLECT
public:
    const AssetRef<Sprite>& sprite() const { return sprite_; }
    void SetSprite(AssetRef<Sprite> sprite) { sprite_ = std::move(sprite); }
    const Color& color() const { return color_; }
    void SetColor(const Color& color) { color_ = color; }
    int sortingOrder() const { return sortingOrder_; }

private:
    AssetRef<Sprite> sprite_;
    Color color_;
    int sortingOrder_ = 0;
};

// Shines along its object's forward direction; the first enabled one lights the world.
class DirectionalLight : public Component {
    YANDREL_REFLECT
public:
    Color color{1.0f, 0.97f, 0.92f, 1.0f};
    float intensity = 1.0f;
    // Light that reaches faces turned away, so shadows stay soft.
    Color ambient{0.55f, 0.58f, 0.66f, 1.0f};

    static DirectionalLight* Active();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
