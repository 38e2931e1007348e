// Screen-point helpers shared by player control, interactables and the tutorial: whether
// the pointer is over the user interface, and the pointer position scaled for physics rays
// (the camera's pixelation scale, published by CameraBehaviour).
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/physics/RaycastHit.h"

namespace engine {
class World;
}

namespace yandrel {
class IInputListener;
}

namespace yandrel::Extensions {

// The in-game input every gameplay component asks (Main.InputManager.InputListener, through
// the tutorial's filter); null outside the in-game scene.
IInputListener* GetInputListener();
// True when a UI element on the interface layer (5) lies under the unscaled pointer;
// elements on other layers do not count.
bool IsPointerOverUi(const engine::World& world, IInputListener& listener);
// The same test for a screen point in window pixels.
bool IsScreenPointOverUi(const engine::World& world, glm::vec2 screen);
// The pointer position with every component multiplied by the projection scale.
glm::vec3 GetScaledInputPosition(IInputListener& inputListener);
// The ray every tap of the game casts: from the main camera through the scaled pointer, of
// unlimited length, against every layer but 2, decided by the first collider hit. False
// without a main camera or when nothing is hit.
bool RaycastScaledPointer(IInputListener& inputListener, engine::RaycastHit& hit);

}  // namespace yandrel::Extensions
