// The goal of one tutorial step.
#pragma once

namespace yandrel {

enum class TutorialAction {
    WalkingNearbyWindow = 1,
    InteractWithNpc = 2,
    TriggerRunning = 3,
    InteractWithDecision = 4,
};

const char* TutorialActionName(TutorialAction action);

}  // namespace yandrel
