// What a tutorial step switches on the player: one ability and whether it is on or off.
#pragma once

#include <string>

namespace yandrel {

// The abilities a tutorial step can switch; no member 0, so a value left at its default names
// no ability.
enum class PlayerComponent {
    InteractableDetection = 1,
    Pathfinding = 2,
    Walking = 3,
    Running = 4,
};

enum class ComponentState {
    Disabled = 0,
    Enabled = 1,
};

// One precondition of a tutorial step, authored in the step's list; both fields start at 0.
struct TutorialPlayerComponentOptions {
    yandrel::PlayerComponent PlayerComponent{};
    yandrel::ComponentState ComponentState{};
};

// The member's name, or its number for a value that names no member.
std::string PlayerComponentName(PlayerComponent component);

}  // namespace yandrel
