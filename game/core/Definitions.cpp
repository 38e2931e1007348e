#include "game/core/Definitions.h"

#include "engine/content/Codec.h"
#include "engine/object/SceneObject.h"
#include "game/core/Constants.h"
#include "game/story/DecisionTreeDefinition.h"
#include "game/story/LevelDefinitions.h"

YANDREL_REGISTER_RECORD(yandrel::SpawnableUiWindowDefinitions, YFIELD(DecisionWindowPrefab),
                        YFIELD(DialogueWindowPrefab))
YANDREL_REGISTER_RECORD(yandrel::ScreenDefinitions, YFIELD(InitialLevelStage1), YFIELD(TutorialLevelStage1),
                        YFIELD(FinalEvaluationScreen))
YANDREL_REGISTER_RECORD(yandrel::ComicsDefinitions, YFIELD(InitialComics), YFIELD(ComicsScreenPrefab))
YANDREL_REGISTER_RECORD(yandrel::InteractionMaterialDefinitions, YFIELD(DecisionInteractionMaterials),
                        YFIELD(DialogueInteractableMaterial))
YANDREL_REGISTER_RECORD(yandrel::MaterialDefinitions, YFIELD(InteractionMaterials))
YANDREL_REGISTER_COMPONENT(yandrel::Definitions, YFIELD(SpawnableUiWindowDefinitions), YFIELD(InitialLevelDefinitions),
                           YFIELD(ComicsDefinitions), YFIELD(MaterialDefinitions), YFIELD(CameraProjectionScaleDefinition), YFIELD(IngameUiPrefab),
                           YFIELD(TapPrefab), YFIELD(TriggerableTutorialAreaPrefab))

namespace yandrel {

Definitions::Definitions() = default;
Definitions::~Definitions() = default;

void Definitions::OnCreate() {
    // A fault in the story files escapes from here: the in-game scene cannot run without its
    // graph, and the error names the file and the offending id.
    DecisionTree = DecisionTreeDefinition::InitFrom(Constants::DECISION_DATA_STAGE1_PATH_JSON,
                                                    Constants::DECISION_SCREENS_DATA_STAGE1_PATH_JSON);
    LevelDefinitions = object().GetComponent<yandrel::LevelDefinitions>();
}

}  // namespace yandrel
