#include "game/tutorial/TutorialElementSpawnerBehaviour.h"

#include "engine/base/Log.h"
#include "engine/content/Registration.h"
#include "engine/content/SceneLoader.h"
#include "engine/object/SceneObject.h"
#include "engine/object/World.h"
#include "game/core/EventAggregator.h"

YANDREL_REGISTER_COMPONENT(yandrel::TutorialElementSpawnerBehaviour, YFIELD(_actionToAchieve),
                           YFIELD(_tutorialElementToSpawn))

namespace yandrel {

void TutorialElementSpawnerBehaviour::OnEnable() {
    EventAggregator::TutorialEvents.OnTutorialStepBegin
        .Subscribe<&TutorialElementSpawnerBehaviour::SpawnTutorialElementAndSelfDestroy>(this);
}

void TutorialElementSpawnerBehaviour::OnDisable() {
    EventAggregator::TutorialEvents.OnTutorialStepBegin
        .Unsubscribe<&TutorialElementSpawnerBehaviour::SpawnTutorialElementAndSelfDestroy>(this);
}

void TutorialElementSpawnerBehaviour::SpawnTutorialElementAndSelfDestroy(TutorialAction currentAction) {
    if (currentAction != _actionToAchieve) return;
    if (!_tutorialElementToSpawn) {
        engine::Log::Error("TutorialElementSpawnerBehaviour.SpawnTutorialElementAndSelfDestroy(): " + object().Path() +
                           " has no element to spawn");
    } else if (engine::SceneObject* area = engine::Instantiate(world(), _tutorialElementToSpawn, &object())) {
        area->SetParent(object().parent(), true);
    }
    // The component goes at the end of the frame; it stops listening now, so that a second
    // beginning of the same goal in this frame makes no second area.
    OnDisable();
    world().Destroy(this);
}

}  // namespace yandrel
