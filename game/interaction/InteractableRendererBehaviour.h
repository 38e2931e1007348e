// On an interactable: the mesh renderers of its object and its active descendants, collected
// once when the component is created (later changes to the tree are not seen), and the two
// ways the explored look is put on them.
#pragma once

#include <vector>

#include "engine/content/Assets.h"
#include "engine/object/Component.h"
#include "engine/object/Handle.h"
#include "engine/render/Material.h"

namespace engine {
class MeshRenderer;
}

namespace yandrel {

class InteractableRendererBehaviour : public engine::Component {
public:
    // Every material slot of every renderer shows `material`.
    void ApplyToAllMaterialsInAllRenderers(const engine::AssetRef<engine::Material>& material);
    // The first slot of every renderer shows `material`; further slots keep theirs.
    void ApplyMaterialToAllRenderers(const engine::AssetRef<engine::Material>& material);

protected:
    void OnCreate() override;

private:
    static std::vector<engine::AssetRef<engine::Material>> ReplaceAllMaterialsInRendererWith(
        const engine::AssetRef<engine::Material>& material, size_t numMaterials);

    std::vector<engine::Handle<engine::MeshRenderer>> _renderers;
};

}  // namespace yandrel
