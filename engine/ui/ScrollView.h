// A rectangle that shows part of a taller column and scrolls it: a drag on it (finger or mouse),
// the mouse wheel over it and the Up and Down keys (for the front-most scroll view) move the
// column; what lies outside the rectangle is neither drawn nor hit by taps.
//
// The column is `content`, a child laid out at the view's full width from its top. With
// `stack` its shown children are placed one under the other, `spacing` apart with `padding`
// above the first and below the last, each as tall as it authors (times the player's text
// size, since the rows hold text), or as a card that fits its text says; the column is then as
// tall as they are. Without `stack` the column keeps its authored height.
//
// A drag that moves farther than DRAG_SLOP starts scrolling and takes the press from the
// button it began on, so a scroll never presses a button.
#pragma once

#include "engine/content/Registry.h"
#include "engine/object/Component.h"
#include "engine/object/Handle.h"

namespace engine {

class RectTransform;

class ScrollView : public Component {
    YANDREL_REFLECT
public:
    static constexpr float DRAG_SLOP = 12.0f;  // window pixels
    static constexpr float WHEEL_STEP = 48.0f;  // layout units per wheel notch
    static constexpr float KEY_STEP = 64.0f;    // layout units per key press

    Handle<RectTransform> content;
    bool stack = true;
    float spacing = 12.0f;
    float padding = 12.0f;

    // Layout units the column is scrolled down by, 0 at the top.
    float offset() const { return offset_; }
    // The column's height and the view's, from the last layout (layout units).
    float contentHeight() const { return contentHeight_; }
    float viewHeight() const { return viewHeight_; }
    float maxOffset() const { return contentHeight_ > viewHeight_ ? contentHeight_ - viewHeight_ : 0.0f; }
    // Scrolls by `units` (positive: further down the column), kept within the column.
    void ScrollBy(float units);
    void ScrollTo(float units);
    // Scrolls as little as needed for the element to be wholly in view (a focused button).
    void Reveal(const RectTransform& element);

    // Written by the layout pass.
    void SetLayoutResult(float contentHeight, float viewHeight);

private:
    float offset_ = 0.0f;
    float contentHeight_ = 0.0f;
    float viewHeight_ = 0.0f;
};

}  // namespace engine
