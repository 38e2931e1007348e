// Small questions about the interface for scripts and tools: where to click an element and
// which text a text view shows.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <optional>
#include <string>

namespace engine {

class SceneObject;

// Centre of an active UI element's rectangle in window pixels (origin bottom-left); none
// for an inactive object or one that is not under a canvas. An element in a scroll view is
// scrolled into view first.
std::optional<glm::vec2> UiClickPoint(const SceneObject& object);
// The text of the text view on the object, if it has one.
std::optional<std::string> UiTextOf(const SceneObject& object);
// The window pixel whose ray from the main camera passes through a world point (target
// pixels scaled back to window pixels when the camera pixelates); none without a main
// camera or for a point behind it.
std::optional<glm::vec2> WorldToWindowPoint(const glm::vec3& world);

}  // namespace engine
