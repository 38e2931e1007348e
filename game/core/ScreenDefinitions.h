// Screen templates the story starts and ends with.
#pragma once

#include "engine/content/Assets.h"
#include "engine/content/Template.h"

namespace yandrel {

struct ScreenDefinitions {
    engine::AssetRef<engine::Template> InitialLevelStage1;  // the first level, "Lvl_001A"
    engine::AssetRef<engine::Template> TutorialLevelStage1;
    engine::AssetRef<engine::Template> FinalEvaluationScreen;
};

}  // namespace yandrel
