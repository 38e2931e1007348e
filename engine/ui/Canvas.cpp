/*
 * Registers the content fields of both components and computes the canvas scale afresh from the
 * current screen size on each call.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/app/Application.h"
#include "engine/content/Registration.h"

YANDREL_REGISTER_COMPONENT(engine::Canvas, YFIELD(referenceResolution), YFIELD(matchWidthOrHeight),
                           YFIELD(sortOrder))
YANDREL_REGISTER_COMPONENT(engine::RectTransform, YFIELD(anchorMin), YFIELD(anchorMax), YFIELD(pivot),
                           YFIELD(anchoredPosition), YFIELD(sizeDelta))

namespace engine {

// Blends in log space, so doubling one side and halving the other cancel out at 0.5. A 3840x1080
// screen against 1920x1080 gives w = 1 and h = 0, so 0.5 yields about 1.41. Sizes without a
// logarithm give 1.
float Canvas::scaleFactor() const {
    const glm::vec2 screen(Application::ScreenSize());
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0)
        return 1.0f;
    const float w = std::log2(screen.x / referenceResolution.x);
    const float h = std::log2(screen.y / referenceResolution.y);
    return std::exp2(w + (h - w) * matchWidthOrHeight);
}

}  // namespace engine
