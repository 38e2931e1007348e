// The goal of one tutorial step.
#pragma once

#include <string>

namespace yandrel {

enum class TutorialAction {
    WalkingNearbyWindow = 1,
    InteractWithNpc = 2,
    TriggerRunning = 3,
    InteractWithDecision = 4,
};

const char* TutorialActionName(TutorialAction action);
// In an event trace line: the action's name.
std::string TraceValue(TutorialAction action);

}  // namespace yandrel
