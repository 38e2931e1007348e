/*
 * Ties the Tutorial scene to the base screen's life cycle: OnStart brings it in, and the window's
 * announcement that all steps are completed takes it out.
 */
#include "game/tutorial/TutorialLevelScreenBehaviour.h"

#include "engine/content/Registration.h"
#include "engine/object/World.h"
#include "game/core/EventAggregator.h"
#include "game/core/SceneBuildIndex.h"

YANDREL_REGISTER_COMPONENT(yandrel::TutorialLevelScreenBehaviour)

namespace yandrel {

void TutorialLevelScreenBehaviour::OnEnable() {
    LevelScreenBehaviour::OnEnable();
    EventAggregator::TutorialEvents.OnAllTutorialStepsCompleted
        .Subscribe<&TutorialLevelScreenBehaviour::QuitTutorial>(this);
}

void TutorialLevelScreenBehaviour::OnDisable() {
    EventAggregator::TutorialEvents.OnAllTutorialStepsCompleted
        .Unsubscribe<&TutorialLevelScreenBehaviour::QuitTutorial>(this);
    // The base is disabled last, the reverse of OnEnable.
    LevelScreenBehaviour::OnDisable();
}

void TutorialLevelScreenBehaviour::OnStart() {
    LevelScreenBehaviour::OnStart();  // reports the screen start
    // Additive leaves the in-game scene loaded, so the level is still there once the tutorial is
    // unloaded.
    world().LoadScene(ToInt(SceneBuildIndex::Tutorial), engine::LoadSceneMode::Additive);
}

void TutorialLevelScreenBehaviour::QuitTutorial() {
    // Nothing waits for the unloading; the engine finishes it over the next frames.
    world().UnloadSceneAsync(ToInt(SceneBuildIndex::Tutorial));
}

}  // namespace yandrel
