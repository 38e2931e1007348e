// Base of the tutorial's key elements: the components in the level that prepare a step's goal
// when the step begins and report the goal's action as done. They are the only ones to raise
// OnTutorialActionDone.
#pragma once

#include "engine/content/Registry.h"
#include "engine/object/Component.h"
#include "game/tutorial/TutorialAction.h"

namespace yandrel {

class TutorialKeyElementBehaviour : public engine::Component {
    YANDREL_REFLECT
public:
    // The goal this element serves; the content tools read it to play the tutorial's steps.
    TutorialAction ActionToAchieve() const { return _actionToAchieve; }

protected:
    TutorialKeyElementBehaviour() = default;
    // Raises OnTutorialActionDone with this element's action.
    void ReportActionDone() const;

    TutorialAction _actionToAchieve{};
};

}  // namespace yandrel
