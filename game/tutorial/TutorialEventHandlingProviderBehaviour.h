// The tutorial step's way to the player's abilities: each operation announces one switch,
// which the player's component manager carries out.
#pragma once

#include "engine/object/Component.h"

namespace yandrel {

class TutorialEventHandlingProviderBehaviour : public engine::Component {
public:
    void SetPlayerPathfindingActive(bool isActive);
    void SetPlayerRunningActive(bool isActive);
    void SetPlayerWalkingActive(bool isActive);
    void SetPlayerInteractableDetectionActive(bool isActive);
};

}  // namespace yandrel
