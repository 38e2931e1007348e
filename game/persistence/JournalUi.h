// The few interface pieces the journal's screens (the chapters, the history) put together in
// code: their rows come and go with what the journal holds, so they are made here rather than
// authored. Colours are the menus' paper and ink.
#pragma once

#include <functional>
#include <string>

#include <glm/vec2.hpp>

#include "engine/base/Color.h"

namespace engine {
class Button;
class Image;
class RectTransform;
class SceneObject;
class Text;
}  // namespace engine

namespace yandrel::journal_ui {

inline constexpr engine::Color kPaper{0xF4 / 255.0f, 0xE9 / 255.0f, 0xD8 / 255.0f, 1.0f};
inline constexpr engine::Color kCard{0xE4 / 255.0f, 0xD5 / 255.0f, 0xBD / 255.0f, 1.0f};
inline constexpr engine::Color kInk{0x3A / 255.0f, 0x30 / 255.0f, 0x26 / 255.0f, 1.0f};
inline constexpr engine::Color kMutedInk{0x5E / 255.0f, 0x52 / 255.0f, 0x45 / 255.0f, 1.0f};
inline constexpr engine::Color kGreen{0x2F / 255.0f, 0x5D / 255.0f, 0x50 / 255.0f, 1.0f};
inline constexpr engine::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

struct Rect {
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 position{0.0f, 0.0f};
    glm::vec2 size{100.0f, 100.0f};
};

// An interface object under `parent` with its rectangle.
engine::SceneObject* Element(engine::SceneObject& parent, const std::string& name, const Rect& rect);
engine::RectTransform* RectOf(engine::SceneObject& object);
engine::Image* Plate(engine::SceneObject& object, const engine::Color& color, bool catchesTaps);
engine::Text* Label(engine::SceneObject& parent, const std::string& name, const Rect& rect, const std::string& text,
                    float fontSize, const engine::Color& color, bool wrap, bool centred);
// A plate that is a button, with a centred label filling it; `onClick` after the click sound.
engine::Button* TextButton(engine::SceneObject& parent, const std::string& name, const Rect& rect,
                           const std::string& text, const engine::Color& fill, const engine::Color& ink,
                           std::function<void()> onClick);

// Scrolling by whole rows with a drag (a finger or the mouse's first button) over `area`:
// Update gives the rows to scroll this frame (positive: later rows come in as the drag pushes
// them up) and says when a press ended as a tap, without a drag.
class DragScroller {
public:
    int Update(const engine::RectTransform& area, float rowUnits, bool& tapped, glm::vec2& tapAt);
    // The press under way (or the one that just ended) moved the rows.
    bool Scrolled() const { return _scrolled; }

private:
    bool _dragging = false;
    bool _scrolled = false;
    glm::vec2 _pressedAt{0.0f};
    float _dragged = 0.0f;
};
bool Inside(const engine::RectTransform& rect, glm::vec2 at);

// The text of `locaId` in the chosen language; empty when there is no text table.
std::string Text(const std::string& locaId);
// Whether the text table has `locaId`.
bool HasText(const std::string& locaId);

}  // namespace yandrel::journal_ui
