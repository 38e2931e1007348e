// Which material marks a level's decision points once explored; the value indexes
// Definitions.MaterialDefinitions.InteractionMaterials.DecisionInteractionMaterials.
#pragma once

namespace yandrel {

enum class DecisionExploredMaterial { Glowing = 0, Dark = 1, Normal = 2 };

}  // namespace yandrel
