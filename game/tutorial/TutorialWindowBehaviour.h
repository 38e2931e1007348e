// The tutorial window: its child objects are the steps. Before its first frame it queues
// every active step in hierarchy order and deactivates them; then it keeps exactly one step
// active at a time, moving to the next whenever the active one completes, and announces the
// end of the tutorial after the last.
#pragma once

#include <deque>

#include "game/tutorial/TutorialStepBeginBehaviour.h"

#include "engine/object/Component.h"
#include "engine/object/Handle.h"

namespace yandrel {

class TutorialStepBeginBehaviour;

class TutorialWindowBehaviour : public engine::Component {
protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;

private:
    void LoadTutorialStepsFrom(engine::SceneObject& root);
    engine::Handle<TutorialStepBeginBehaviour> LoadNextTutorialStep();
    void LoadNextTutorialStepOrQuitTutorial();
    bool AreAllTutorialStepsCompleted() const { return _tutorialSteps.empty(); }
    void QuitTutorial();

    std::deque<engine::Handle<TutorialStepBeginBehaviour>> _tutorialSteps;
    engine::Handle<TutorialStepBeginBehaviour> _currentTutorialStep;
};

}  // namespace yandrel
