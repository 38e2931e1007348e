// Lays out every canvas, answers UI rays, turns the frame's pointer input into button
// hover, press and click, and writes the interface into the frame's draw list. Runs on
// unscaled time in the UiEvents phase (events) and in the Render phase (drawing).
#pragma once

#include <glm/vec2.hpp>
#include <vector>

namespace engine {

class SceneObject;
class World;
class Graphic;
class Button;
struct RenderFrame;

struct UiRaycastHit {
    SceneObject* object = nullptr;
    Graphic* graphic = nullptr;
    int sortOrder = 0;  // of the element's canvas
};

class UiSystem {
public:
    // Lays out every canvas of the world's loaded scenes for the current screen size.
    static void Layout(const World& world);
    // Lays out the canvases of a tree built from content but in no world (no lifecycle step
    // has run), for the current screen size, every element whether switched on or not: its
    // rectangles are then what the game would show. Nothing is recorded for rays or drawing.
    static void LayoutDetached(SceneObject& root);
    // Every raycast-target graphic under the screen point, topmost first. Uses the current
    // layout; call Layout(world) first when the tree changed since.
    static void RaycastAll(glm::vec2 screen, std::vector<UiRaycastHit>& out);
    // The frame's pointer input: hover and press tints, and clicks.
    static void ProcessEvents(const World& world);
    // Appends the interface's quads in drawing order.
    static void BuildDrawList(const World& world, RenderFrame& frame);
    // True when a UI ray at the point hits an element on `layer` (5: the interface that takes
    // taps), using the current layout.
    static bool IsOverLayer(glm::vec2 screen, int layer = 5);
    // The button a press at this point would go to (the first one on or above the topmost hit).
    static Button* ButtonAt(glm::vec2 screen);
    // The buttons a keyboard can move between: interactable, laid out, and what a tap at their
    // centre would press, of the front-most canvas that has any, in reading order (rows top
    // to bottom, left to right within a row). Uses the current layout.
    static void FocusableButtons(std::vector<Button*>& out);
    // The keyboard focus ring, drawn over everything at these screen pixels; off by default.
    static void SetFocusRing(glm::vec2 min, glm::vec2 max);
    static void ClearFocusRing();
    // Forgets the pointer state and the ring (a new world).
    static void Reset();
};

}  // namespace engine
