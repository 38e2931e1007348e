// Templates of the windows that the interaction commands open.
#pragma once

#include "engine/content/Assets.h"
#include "engine/content/Template.h"

namespace yandrel {

struct SpawnableUiWindowDefinitions {
    engine::AssetRef<engine::Template> DecisionWindowPrefab;
    engine::AssetRef<engine::Template> DialogueWindowPrefab;
};

}  // namespace yandrel
