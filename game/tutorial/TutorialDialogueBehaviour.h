// The dialogue key element, on a character of the tutorial level: armed when a step with its
// action begins; whenever a dialogue window closes it lets go of the filter and reports its
// action as done.
#pragma once

#include "engine/object/Handle.h"
#include "game/tutorial/TutorialKeyElementBehaviour.h"

namespace yandrel {

class TutorialClickableSetupBehaviour;

class TutorialDialogueBehaviour : public TutorialKeyElementBehaviour {
protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void TrySetup(TutorialAction goal);
    void CompleteTutorialStep();

    engine::Handle<TutorialClickableSetupBehaviour> _setupBehaviour;
};

}  // namespace yandrel
