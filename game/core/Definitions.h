// The in-game configuration record on the in-game root: authored references, plus the
// decision graph built from the story files when the component is created.
#pragma once

#include <memory>

#include "engine/content/Assets.h"
#include "engine/content/Registry.h"
#include "engine/content/Template.h"
#include "engine/object/Component.h"
#include "engine/object/Handle.h"
#include "game/core/ComicsDefinitions.h"
#include "game/core/MaterialDefinitions.h"
#include "game/core/ScreenDefinitions.h"
#include "game/core/SpawnableUiWindowDefinitions.h"

namespace yandrel {

class DecisionTreeDefinition;
class LevelDefinitions;

class Definitions : public engine::Component {
public:
    Definitions();
    ~Definitions() override;

    yandrel::SpawnableUiWindowDefinitions SpawnableUiWindowDefinitions;
    yandrel::ScreenDefinitions InitialLevelDefinitions;
    std::unique_ptr<DecisionTreeDefinition> DecisionTree;
    yandrel::ComicsDefinitions ComicsDefinitions;
    yandrel::MaterialDefinitions MaterialDefinitions;
    engine::Handle<yandrel::LevelDefinitions> LevelDefinitions;
    float CameraProjectionScaleDefinition = 1.0f;
    engine::AssetRef<engine::Template> IngameUiPrefab;
    engine::AssetRef<engine::Template> TapPrefab;
    engine::AssetRef<engine::Template> TriggerableTutorialAreaPrefab;

protected:
    void OnCreate() override;

private:
    YANDREL_REFLECT
};

}  // namespace yandrel
