// Materials of the in-game scene: how explored decision points and talked-to dialogue points
// look.
#pragma once

#include <vector>

#include "engine/content/Assets.h"
#include "engine/render/Material.h"

namespace yandrel {

struct InteractionMaterialDefinitions {
    // Indexed by the numeric value of DecisionExploredMaterial.
    std::vector<engine::AssetRef<engine::Material>> DecisionInteractionMaterials;
    engine::AssetRef<engine::Material> DialogueInteractableMaterial;
};

struct MaterialDefinitions {
    InteractionMaterialDefinitions InteractionMaterials;
};

}  // namespace yandrel
