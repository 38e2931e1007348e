/*
 * Runs the tutorial as a queue. OnStart fills it from the children and loads the first step; after
 * that, each completion event deactivates the current step and either loads the next or announces
 * the end. Steps are held by handle and checked for null before use.
 */
#include "game/tutorial/TutorialWindowBehaviour.h"

#include <vector>

#include "engine/base/Log.h"
#include "engine/content/Registration.h"
#include "engine/object/SceneObject.h"
#include "game/core/EventAggregator.h"
#include "game/tutorial/TutorialStepBeginBehaviour.h"

YANDREL_REGISTER_COMPONENT(yandrel::TutorialWindowBehaviour)

namespace yandrel {

void TutorialWindowBehaviour::OnEnable() {
    EventAggregator::TutorialEvents.OnTutorialStepCompleted
        .Subscribe<&TutorialWindowBehaviour::LoadNextTutorialStepOrQuitTutorial>(this);
}

void TutorialWindowBehaviour::OnDisable() {
    EventAggregator::TutorialEvents.OnTutorialStepCompleted
        .Unsubscribe<&TutorialWindowBehaviour::LoadNextTutorialStepOrQuitTutorial>(this);
}

void TutorialWindowBehaviour::OnStart() {
    LoadTutorialStepsFrom(object());
    _currentTutorialStep = LoadNextTutorialStep();
}

void TutorialWindowBehaviour::LoadTutorialStepsFrom(engine::SceneObject& root) {
    std::vector<TutorialStepBeginBehaviour*> steps;
    root.GetComponentsInChildren<TutorialStepBeginBehaviour>(steps, false);
    for (TutorialStepBeginBehaviour* step : steps) {
        // Switched off, a step stops listening, so a step-loaded event reaches only the one
        // activated for it.
        step->object().SetActive(false);
        _tutorialSteps.emplace_back(step);
    }
}

engine::Handle<TutorialStepBeginBehaviour> TutorialWindowBehaviour::LoadNextTutorialStep() {
    // Only the call from OnStart can find the queue empty; the later ones check it first.
    if (_tutorialSteps.empty()) {
        engine::Log::Error("TutorialWindowBehaviour.LoadNextTutorialStep(): " + object().Path() +
                           " has no tutorial step to start");
        return {};
    }
    engine::Handle<TutorialStepBeginBehaviour> step = _tutorialSteps.front();
    _tutorialSteps.pop_front();
    if (TutorialStepBeginBehaviour* s = step.get()) s->object().SetActive(true);  // it subscribes
    // Raised after the activation, or the new step would miss the event and never begin.
    EventAggregator::TutorialEvents.OnTutorialStepLoaded.Raise();
    return step;
}

void TutorialWindowBehaviour::LoadNextTutorialStepOrQuitTutorial() {
    // If left active, the finished step would also answer the next step-loaded event and announce
    // its old goal again.
    if (TutorialStepBeginBehaviour* current = _currentTutorialStep.get()) current->object().SetActive(false);
    if (AreAllTutorialStepsCompleted()) {
        QuitTutorial();
        return;
    }
    _currentTutorialStep = LoadNextTutorialStep();
}

void TutorialWindowBehaviour::QuitTutorial() { EventAggregator::TutorialEvents.OnAllTutorialStepsCompleted.Raise(); }

}  // namespace yandrel
