// Checks the laid-out interface of the current frame for what a player would see as broken:
// text that does not fit its rectangle, buttons too small for a thumb, text too faint against
// what lies behind it, and texts that show a fallback in place of a missing text.
#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <string>
#include <vector>

#include "engine/base/Color.h"

namespace engine {

class Text;
class World;

struct LayoutProblem {
    std::string path;     // the object's full path
    std::string message;  // what is wrong, with the figures
};

// A rendered frame's pixels, RGBA8 rows from the top, as a renderer reads them back.
struct FramePixels {
    glm::ivec2 size{0, 0};
    std::vector<uint8_t> rgbaTopDown;
};

struct LayoutReportOptions {
    // The smallest tap area of a button, in window pixels, in either direction.
    float minimumButtonSize = 44.0f;
    // The lowest contrast ratio of a text against its background (WCAG).
    float minimumContrast = 4.5f;
    // Texts that are never meant to be seen: a text view containing one of these is reported.
    std::vector<std::string> fallbackTexts;
    // The frame's 3D scene as rendered without its interface (in a window; null without one).
    // Then what lies behind a text's images is the scene's pixels under the text's rectangle,
    // and the text is judged against the worst of them, rather than against the camera's
    // background colour. The interface is left out, so the text's own glyphs are not counted.
    const FramePixels* scene = nullptr;
};

class LayoutReport {
public:
    // Lays out every canvas of the world for the current screen and reports each problem, in drawing
    // order: for every enabled text view with a text, glyphs outside its rectangle, a contrast
    // below the minimum (for a visible one) and a fallback text; for every enabled button, a
    // tap area (the rectangles of its raycast targets) smaller than the minimum.
    static std::vector<LayoutProblem> Check(const World& world, const LayoutReportOptions& options);
    // The same fit test for one text in the rectangle of its last layout (UiSystem), with its
    // font size times `textScale` (the player's text size): what strays past which edge, or
    // empty when the text fits. A text in a scroll view is measured against its width only, as
    // Check does. Translators' tools measure every text with it.
    static std::string TextOverflow(const Text& text, float textScale = 1.0f);
    // Whether the text stands in a scroll view (then it may be as tall as it likes).
    static bool InScrollView(const Text& text);

    // WCAG relative luminance of an sRGB colour (alpha ignored).
    static float RelativeLuminance(const Color& c);
    // WCAG contrast ratio of two opaque colours, 1 to 21.
    static float ContrastRatio(const Color& a, const Color& b);
};

}  // namespace engine
