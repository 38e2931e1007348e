/*
 * Registers the tutorial goals by name and number for content, and names them for trace lines.
 */
#include "game/tutorial/TutorialAction.h"

#include "engine/content/Registration.h"

YANDREL_REGISTER_ENUM(yandrel::TutorialAction, {"WalkingNearbyWindow", 1}, {"InteractWithNpc", 2},
                      {"TriggerRunning", 3}, {"InteractWithDecision", 4})

namespace yandrel {

const char* TutorialActionName(TutorialAction action) {
    switch (action) {
        case TutorialAction::WalkingNearbyWindow: return "WalkingNearbyWindow";
        case TutorialAction::InteractWithNpc: return "InteractWithNpc";
        case TutorialAction::TriggerRunning: return "TriggerRunning";
        case TutorialAction::InteractWithDecision: return "InteractWithDecision";
    }
    // Any value outside the enum ends here, including 0, which no member uses. Every result is a
    // string literal, so callers never free it.
    return "?";
}

std::string TraceValue(TutorialAction action) { return TutorialActionName(action); }

}  // namespace yandrel
