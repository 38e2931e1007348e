// The user interface: screen-space canvases and rectangle layout.
//
// A canvas covers the screen; its elements are the objects below it. It is laid out in
// reference pixels and scaled to the screen (blending between matching the width and the
// height of the reference resolution). Each element's RectTransform places it in its
// parent's rectangle with anchors, pivot, position and size; an element without one fills
// its parent. The object's local scale scales the element around its pivot.
// Canvases draw (and take UI rays) in ascending sort order, then in hierarchy order; within
// a canvas, elements draw in hierarchy order, later ones on top. Every rectangle ends up in
// screen pixels (origin bottom-left, y up), and an element's world position is its pivot's
// screen pixel.
#pragma once

#include <glm/vec2.hpp>

#include "engine/content/Registry.h"
#include "engine/object/Component.h"

namespace engine {

class Canvas : public Component {
    YANDREL_REFLECT
public:
    glm::vec2 referenceResolution{1920.0f, 1080.0f};
    // 0 matches the reference width, 1 the height; values between blend logarithmically.
    float matchWidthOrHeight = 0.5f;
    int sortOrder = 0;

    // Screen pixels per reference pixel for the current screen.
    float scaleFactor() const;
};

class RectTransform : public Component {
    YANDREL_REFLECT
public:
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 anchoredPosition{0.0f, 0.0f};
    glm::vec2 sizeDelta{100.0f, 100.0f};
    // The height the layout gives the element instead of what its anchors and size say, set by
    // whatever places it (a scroll view's column); below 0 for none. Not part of the content.
    float layoutHeight = -1.0f;

    // Results of the last layout, in screen pixels.
    glm::vec2 screenMin() const { return screenMin_; }
    glm::vec2 screenMax() const { return screenMax_; }
    glm::vec2 screenCenter() const { return (screenMin_ + screenMax_) * 0.5f; }
    // Screen pixels per layout unit (canvas scale times the local scales above).
    glm::vec2 screenScale() const { return screenScale_; }
    // Unscaled size in the parent's layout units.
    glm::vec2 rectSize() const { return rectSize_; }
    bool laidOut() const { return laidOut_; }
    // Written by the layout pass.
    void SetLayoutResult(glm::vec2 min, glm::vec2 max, glm::vec2 scale, glm::vec2 size) {
        screenMin_ = min;
        screenMax_ = max;
        screenScale_ = scale;
        rectSize_ = size;
        laidOut_ = true;
    }

private:
    glm::vec2 screenMin_{0.0f};
    glm::vec2 screenMax_{0.0f};
    glm::vec2 screenScale_{1.0f};
    glm::vec2 rectSize_{0.0f};
    bool laidOut_ = false;
};

}  // namespace engine
