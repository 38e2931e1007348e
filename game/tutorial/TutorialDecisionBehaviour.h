// The decision key element, on a decision point of the tutorial level: armed (the only
// tappable object) when a step with its action begins; on every accepted decision it lets go
// of the filter and reports its action as done.
#pragma once

#include <string>

#include "engine/object/Handle.h"
#include "game/tutorial/TutorialKeyElementBehaviour.h"

namespace yandrel {

class TutorialClickableSetupBehaviour;

class TutorialDecisionBehaviour : public TutorialKeyElementBehaviour {
protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void TrySetup(TutorialAction goal);
    void MakeCleanupAndCompleteTutorialStep(const std::string& obj);

    engine::Handle<TutorialClickableSetupBehaviour> _setupBehaviour;
};

}  // namespace yandrel
