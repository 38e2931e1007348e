// The in-game configuration record on the in-game root: authored references, plus the
// decision graph built from the story files when the component is created.
#pragma once

#include <memory>
#include <string>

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

    // Why the decision graph could not be built (a fault in the story files, logged when
    // the component was created); empty when DecisionTree is there. The in-game scene cannot
    // run without the graph.
    const std::string& DecisionTreeFault() const { return _decisionTreeFault; }

protected:
    void OnCreate() override;

private:
    YANDREL_REFLECT
    std::string _decisionTreeFault;
};

}  // namespace yandrel
