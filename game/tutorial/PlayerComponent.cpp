/*
 * Registers the tutorial's player enums and options record by name for authored content, and gives
 * an ability's name as text.
 */
#include "game/tutorial/PlayerComponent.h"

#include "engine/content/Registration.h"

// These names and numbers repeat the enum declarations and must change together with them.
YANDREL_REGISTER_ENUM(yandrel::PlayerComponent, {"InteractableDetection", 1}, {"Pathfinding", 2}, {"Walking", 3},
                      {"Running", 4})
YANDREL_REGISTER_ENUM(yandrel::ComponentState, {"Disabled", 0}, {"Enabled", 1})
YANDREL_REGISTER_RECORD(yandrel::TutorialPlayerComponentOptions, YFIELD(PlayerComponent), YFIELD(ComponentState))

namespace yandrel {

std::string PlayerComponentName(PlayerComponent component) {
    switch (component) {
        case PlayerComponent::InteractableDetection: return "InteractableDetection";
        case PlayerComponent::Pathfinding: return "Pathfinding";
        case PlayerComponent::Walking: return "Walking";
        case PlayerComponent::Running: return "Running";
    }
    // Reached by values outside the enum: a default-initialised component gives "0".
    return std::to_string(static_cast<int>(component));
}

}  // namespace yandrel
