// One tutorial step, a child of the tutorial window. While its object is active (the window
// keeps only the current step active) it hears the window's step-loaded announcement: it
// switches the player's abilities by its preconditions, in list order, and announces its
// goal; when a key element reports that very goal as done, it completes.
#pragma once

#include <vector>

#include "engine/content/Registry.h"
#include "engine/object/Component.h"
#include "engine/object/Handle.h"
#include "game/tutorial/PlayerComponent.h"
#include "game/tutorial/TutorialAction.h"

namespace yandrel {

class TutorialEventHandlingProviderBehaviour;

class TutorialStepBeginBehaviour : public engine::Component {
    YANDREL_REFLECT
protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void SetupPlayerComponentsAndBeginTutorialStep();
    void ApplyToPlayerComponent(const TutorialPlayerComponentOptions& entry);
    void CompleteStepIfGoalWasAchieved(TutorialAction doneAction);

    TutorialAction _stepGoal{};
    std::vector<TutorialPlayerComponentOptions> _playerComponentPreconditions;
    engine::Handle<TutorialEventHandlingProviderBehaviour> _eventHandler;
};

}  // namespace yandrel
