/*
 * Keeps the scroll offset between 0 and maxOffset(): requests to scroll, to reveal an element or
 * to take new layout heights all end in the same clamp.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>

#include "engine/content/Registration.h"
#include "engine/object/SceneObject.h"
#include "engine/ui/Canvas.h"

YANDREL_REGISTER_COMPONENT(engine::ScrollView, YFIELD(content), YFIELD(stack), YFIELD(spacing), YFIELD(padding))

namespace engine {

void ScrollView::ScrollTo(float units) {
    offset_ = std::clamp(units, 0.0f, maxOffset());
}

void ScrollView::ScrollBy(float units) {
    ScrollTo(offset_ + units);
}

void ScrollView::Reveal(const RectTransform& element) {
    const auto* view = object().GetComponent<RectTransform>();
    if (!view || !view->laidOut() || !element.laidOut()) return;
    // Turns screen pixels into offset units: at scale 2, an element 30 px below the view scrolls
    // it by 15.
    const float k = view->screenScale().y > 0.0f ? view->screenScale().y : 1.0f;
    // Screen y grows upwards: above the view's top is a negative offset change.
    if (element.screenMax().y > view->screenMax().y) {
        // Tested first, so an element sticking out at both ends is aligned by its top.
        ScrollBy(-(element.screenMax().y - view->screenMax().y) / k);
    } else if (element.screenMin().y < view->screenMin().y) {
        ScrollBy((view->screenMin().y - element.screenMin().y) / k);
    }
}

void ScrollView::SetLayoutResult(float contentHeight, float viewHeight) {
    contentHeight_ = contentHeight;
    viewHeight_ = viewHeight;
    // New heights can lower the limit, so the old offset is clamped again.
    offset_ = std::clamp(offset_, 0.0f, maxOffset());
}

}  // namespace engine
