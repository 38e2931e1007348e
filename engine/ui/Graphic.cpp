/*
 * Registers images and texts with their authored fields, resolves how a text looks under the
 * player's style, and lays its glyphs out. The shown colour, plate and font are worked out from
 * TextStyle on each call, so the authored values stay untouched. Layout breaks the text into lines
 * with the atlas's advances, then shifts each glyph quad by its line's alignment, and keeps the
 * result in mutable members that glyphs() and lineCount() read, so Layout has to run before them.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>
#include <cmath>

#include "engine/content/Registration.h"
#include "engine/object/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/TextStyle.h"

// The base class's colour and raycast flag are listed again for each component, while the tint is
// not. The enum's numbers below must follow TextAlignment's order, because Layout computes row and
// column from them.
YANDREL_REGISTER_COMPONENT(engine::Image, ::engine::MakeField<Self>("color", &Self::color_),
                           ::engine::MakeField<Self>("raycastTarget", &Self::raycastTarget_),
                           ::engine::MakeField<Self>("sprite", &Self::sprite_),
                           ::engine::MakeField<Self>("preserveAspect", &Self::preserveAspect_))
YANDREL_REGISTER_ENUM(engine::TextAlignment, {"UpperLeft", 0}, {"UpperCenter", 1}, {"UpperRight", 2},
                      {"MiddleLeft", 3}, {"MiddleCenter", 4}, {"MiddleRight", 5}, {"LowerLeft", 6},
                      {"LowerCenter", 7}, {"LowerRight", 8})
YANDREL_REGISTER_COMPONENT(engine::Text, ::engine::MakeField<Self>("color", &Self::color_),
                           ::engine::MakeField<Self>("raycastTarget", &Self::raycastTarget_),
                           ::engine::MakeField<Self>("text", &Self::text_),
                           ::engine::MakeField<Self>("font", &Self::font_),
                           ::engine::MakeField<Self>("fontSize", &Self::fontSize_),
                           ::engine::MakeField<Self>("alignment", &Self::alignment_),
                           ::engine::MakeField<Self>("wrap", &Self::wrap_),
                           ::engine::MakeField<Self>("breakAnywhere", &Self::breakAnywhere_),
                           ::engine::MakeField<Self>("lineSpacing", &Self::lineSpacing_),
                           ::engine::MakeField<Self>("plateColor", &Self::plateColor_),
                           ::engine::MakeField<Self>("platePadding", &Self::platePadding_),
                           ::engine::MakeField<Self>("scrollable", &Self::scrollable_))

namespace engine {

void Image::SetNativeSize() {
    if (!sprite_) return;
    // Without a sprite or a RectTransform nothing changes.
    if (auto* rt = object().GetComponent<RectTransform>()) rt->sizeDelta = sprite_->pixelSize;
}

float Text::shownFontSize() const {
    return fontSize_ * TextStyle::Current().scale;
}

namespace {
// A light authored colour stays light (white on black), a dark one dark (black on white).
bool LightText(const Color& c) {
    // Weighted by perceived brightness: pure green (0.7152) counts as light, pure red (0.2126) as
    // dark.
    return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b > 0.5f;
}
}  // namespace

Color Text::shownColor() const {
    const Color c = drawColor();
    if (!TextStyle::Current().highContrast) return c;
    const float v = LightText(c) ? 1.0f : 0.0f;
    // Only the alpha survives from the authored colour, capped at 1, so fades still work.
    return {v, v, v, c.a > 0.0f ? 1.0f * std::min(1.0f, c.a) : 0.0f};
}

bool Text::hasShownPlate() const {
    return TextStyle::Current().highContrast || hasPlate();
}

Color Text::shownPlateColor() const {
    if (!TextStyle::Current().highContrast) return plateDrawColor();
    // Judged from the same colour as in shownColor, so plate and glyphs always come out opposite.
    const Color c = drawColor();
    const float v = LightText(c) ? 0.0f : 1.0f;
    // Opaque while the text shows; it still fades with the text.
    return {v, v, v, std::clamp(c.a, 0.0f, 1.0f)};
}

float Text::shownPlatePadding() const {
    if (!TextStyle::Current().highContrast) return platePadding_;
    // At least a fifth of the authored font size: 6.4 units at size 32.
    return std::max(platePadding_, 0.2f * fontSize_);
}

const Font* Text::font() const {
    if (const auto& chosen = TextStyle::Current().font) return chosen.get();
    if (font_) return font_.get();
    // The static keeps a reference, so the raw pointer returned stays valid after the call.
    static std::shared_ptr<const Font> fallback;
    fallback = Font::Default();
    return fallback.get();
}

const GlyphAtlas* Text::Layout(glm::vec2 size, int pixelSize) const {
    const Font* f = font();
    if (!f) return nullptr;
    const uint32_t style = TextStyle::Generation();
    // The string is compared last, after the cheap checks. A new style generation also forces a
    // fresh layout.
    if (laidAtlas_ && laidPixelSize_ == pixelSize && laidSize_ == size && laidAlignment_ == alignment_ &&
        laidWrap_ == wrap_ && laidBreakAnywhere_ == breakAnywhere_ && laidStyle_ == style && laidText_ == text_) {
        return laidAtlas_;
    }
    const GlyphAtlas& atlas = f->Atlas(pixelSize);
    laidAtlas_ = &atlas;
    laidPixelSize_ = pixelSize;
    laidSize_ = size;
    laidAlignment_ = alignment_;
    laidWrap_ = wrap_;
    laidBreakAnywhere_ = breakAnywhere_;
    laidStyle_ = style;
    laidText_ = text_;
    glyphs_.clear();

    auto& lines = lineInfo_;
    auto& glyphLine = glyphLine_;
    lines.clear();
    glyphLine.clear();
    const float space = atlas.Advance(' ');
    float x = 0.0f;
    float lineWidth = 0.0f;  // up to the end of the last word
    bool lineHasWord = false;
    size_t lineFirst = 0;
    // Closes the current line. An empty one is recorded too, with a first index that may equal the
    // glyph count.
    const auto endLine = [&] {
        lines.push_back({lineFirst, lineWidth});
        lineFirst = glyphs_.size();
        x = lineWidth = 0.0f;
        lineHasWord = false;
    };
    const std::string_view s = text_;
    size_t i = 0;
    while (i < s.size()) {
        if (s[i] == '\n') {
            endLine();
            ++i;
            continue;
        }
        // Spaces move x but not lineWidth, so trailing ones do not affect alignment, and those
        // before a wrap vanish when x returns to 0.
        if (s[i] == ' ') {
            x += space;
            ++i;
            continue;
        }
        // The whole word is measured before it is placed; Advance does not queue glyphs for
        // drawing.
        size_t j = i;
        float w = 0.0f;
        while (j < s.size() && s[j] != ' ' && s[j] != '\n') w += atlas.Advance(DecodeUtf8(s, j));
        // Half a pixel of tolerance absorbs rounding: at width 100 and x 70, a word of 30.4 stays
        // and one of 31 wraps. Requiring a word on the line avoids a blank line before an overlong
        // word.
        if (wrap_ && lineHasWord && x + w > size.x + 0.5f) endLine();
        if (wrap_ && breakAnywhere_ && x + w > size.x + 0.5f) {
            // Too wide even for a line of its own: letter by letter, a new line at the edge.
            while (i < j) {
                size_t next = i;
                const float advance = atlas.Advance(DecodeUtf8(s, next));
                // The x > 0 test puts at least one letter on each line, however narrow the
                // rectangle.
                if (x > 0.0f && x + advance > size.x + 0.5f) endLine();
                // Only the pen snaps to whole pixels; x stays fractional, so rounding errors do
                // not add up.
                float pen = std::round(x);
                GlyphQuad q{};
                if (atlas.Glyph(DecodeUtf8(s, i), pen, q)) {
                    glyphs_.push_back({q});
                    glyphLine.push_back(static_cast<int>(lines.size()));
                }
                x += advance;
                lineWidth = x;
                lineHasWord = true;
            }
            continue;
        }
        float pen = std::round(x);
        while (i < j) {
            GlyphQuad q{};
            // Glyph returns false for a glyph without ink but still advances the pen. The current
            // line is not pushed yet, so lines.size() is its index.
            if (atlas.Glyph(DecodeUtf8(s, i), pen, q)) {
                glyphs_.push_back({q});
                glyphLine.push_back(static_cast<int>(lines.size()));
            }
        }
        x += w;
        lineWidth = x;
        lineHasWord = true;
    }
    // The last line has no newline to close it; an empty text therefore counts as one line.
    endLine();
    lines_ = static_cast<int>(lines.size());

    // The enum runs row by row: MiddleRight is 5, giving column 2 and row 1.
    const int column = static_cast<int>(alignment_) % 3;
    const int row = static_cast<int>(alignment_) / 3;
    const float lineHeight = atlas.lineHeight() * lineSpacing_ * TextStyle::Current().lineSpacing;
    const float blockHeight = lineHeight * static_cast<float>(lines.size());
    // A scrollable text taller than its rectangle starts at its top, whatever its alignment.
    const float top = row == 0 || (scrollable_ && blockHeight > size.y) ? 0.0f
                      : row == 1                                       ? (size.y - blockHeight) * 0.5f
                                                                       : size.y - blockHeight;
    // Alignment needs the finished line widths and line count, hence this second pass.
    for (size_t g = 0; g < glyphs_.size(); ++g) {
        const LineInfo& line = lines[static_cast<size_t>(glyphLine[g])];
        // A left-aligned line whose first letter reaches left of the pen (a J) moves right by
        // that much, so that its ink stays inside the box.
        const float overhang = line.first < glyphs_.size() ? std::max(0.0f, -glyphs_[line.first].quad.x0) : 0.0f;
        // A centred or right-aligned line as wide as the box keeps that ink inside too.
        const float dx = std::round(column == 0   ? std::ceil(overhang)
                                    : column == 1 ? std::max((size.x - line.width) * 0.5f, std::ceil(overhang))
                                                  : std::max(size.x - line.width, std::ceil(overhang)));
        // Extra line spacing goes half above and half below each line, so that a single line
        // stays centred where it is centred.
        const float baseline = std::round(top + lineHeight * static_cast<float>(glyphLine[g]) +
                                          (lineHeight - atlas.lineHeight()) * 0.5f + atlas.ascent());
        // Until here the quad is relative to its line's start and baseline; the shift makes it
        // relative to the rectangle's top-left corner.
        GlyphQuad& q = glyphs_[g].quad;
        q.x0 += dx;
        q.x1 += dx;
        q.y0 += baseline;
        q.y1 += baseline;
    }
    return laidAtlas_;
}

}  // namespace engine
