#include "game/core/Definitions.h"

#include "engine/base/Log.h"
#include "engine/content/Registration.h"
#include "engine/object/SceneObject.h"
#include "game/comics/SlideshowComicsData.h"
#include "game/core/Constants.h"
#include "game/story/DecisionGraphException.h"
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
YANDREL_REGISTER_COMPONENT(yandrel::Definitions, YFIELD(SpawnableUiWindowDefinitions),
                           YFIELD(InitialLevelDefinitions), YFIELD(ComicsDefinitions),
                           YFIELD(MaterialDefinitions), YFIELD(CameraProjectionScaleDefinition),
                           YFIELD(IngameUiPrefab), YFIELD(TapPrefab), YFIELD(TriggerableTutorialAreaPrefab))

namespace yandrel {

Definitions::Definitions() = default;
Definitions::~Definitions() = default;

void Definitions::OnCreate() {
    // A fault in the story files is kept, not thrown: the in-game scene cannot run without
    // its graph, and the screen manager, which would start the story, stops it instead. The
    // rest of the record is still set up so that nothing else reads a half-made one.
    try {
        DecisionTree = DecisionTreeDefinition::InitFrom(Constants::DECISION_DATA_STAGE1_PATH_JSON,
                                                        Constants::DECISION_SCREENS_DATA_STAGE1_PATH_JSON);
        _decisionTreeFault.clear();
    } catch (const DecisionGraphException& e) {
        DecisionTree.reset();
        _decisionTreeFault = std::string("Definitions.OnCreate(): ") + e.what();
        engine::Log::Error(_decisionTreeFault);
    }
    LevelDefinitions = object().GetComponent<yandrel::LevelDefinitions>();
}

}  // namespace yandrel
