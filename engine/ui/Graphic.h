// What a canvas draws: images (a sprite or a plain rectangle) and text views. A graphic has
// a colour with alpha and may be a raycast target (then UI rays hit it, and it keeps
// pointer presses from reaching what lies behind it).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/content/Assets.h"
#include "engine/content/Registry.h"
#include "engine/object/Component.h"
#include "engine/render/Texture.h"
#include "engine/ui/Font.h"

namespace engine {

class Graphic : public Component {
    YANDREL_REFLECT
public:
    const Color& color() const { return color_; }
    void SetColor(const Color& color) { color_ = color; }
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool on) { raycastTarget_ = on; }
    // Multiplied into the colour when drawn; buttons tint their graphic with it.
    const Color& tint() const { return tint_; }
    void SetTint(const Color& tint) { tint_ = tint; }
    Color drawColor() const {
        return {color_.r * tint_.r, color_.g * tint_.g, color_.b * tint_.b, color_.a * tint_.a};
    }

protected:
    Color color_;
    bool raycastTarget_ = true;
    Color tint_;
};

class Image : public Graphic {
    YANDREL_REFLECT
public:
    const AssetRef<Sprite>& sprite() const { return sprite_; }
    void SetSprite(AssetRef<Sprite> sprite) { sprite_ = std::move(sprite); }
    bool preserveAspect() const { return preserveAspect_; }
    // Sizes the element's rectangle to the sprite's pixel size.
    void SetNativeSize();

private:
    AssetRef<Sprite> sprite_;
    bool preserveAspect_ = false;
};

enum class TextAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

class Text : public Graphic {
    YANDREL_REFLECT
public:
    Text() { raycastTarget_ = false; }

    const std::string& text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    float fontSize() const { return fontSize_; }
    void SetFontSize(float size) { fontSize_ = size; }
    TextAlignment alignment() const { return alignment_; }
    void SetAlignment(TextAlignment a) { alignment_ = a; }
    bool wrap() const { return wrap_; }
    void SetWrap(bool wrap) { wrap_ = wrap; }
    // A word wider than the line (a file path) breaks between any two letters, not past the edge.
    bool breakAnywhere() const { return breakAnywhere_; }
    void SetBreakAnywhere(bool on) { breakAnywhere_ = on; }
    float lineSpacing() const { return lineSpacing_; }
    // A plate drawn behind the laid-out text so that it reads over whatever lies behind (a 3D
    // scene above all): a plain rectangle around the glyphs, `platePadding` canvas units
    // wider on every side. Its alpha is multiplied by the text's, so a fade of the text fades
    // the plate in step. No plate while its alpha is 0.
    const Color& plateColor() const { return plateColor_; }
    void SetPlateColor(const Color& color) { plateColor_ = color; }
    float platePadding() const { return platePadding_; }
    void SetPlatePadding(float padding) { platePadding_ = padding; }
    bool hasPlate() const { return plateColor_.a > 0.0f; }
    // The plate's colour as drawn under the text's current colour and tint.
    Color plateDrawColor() const {
        const Color c = drawColor();
        return {plateColor_.r, plateColor_.g, plateColor_.b, plateColor_.a * c.a};
    }
    // A text that scrolls within its own rectangle when its lines do not fit: it is then laid
    // out from the top, drawn cut to its rectangle, and a drag or the wheel over it moves it
    // (a scroll view of one text, for the body texts of fixed boxes). The layout report
    // measures such a text against its width only.
    bool scrollable() const { return scrollable_; }
    void SetScrollable(bool on) { scrollable_ = on; }
    // Pixels of the laid-out text scrolled past the top, and the most there is to scroll
    // (from the last drawing).
    float scrollOffset() const { return scrollOffset_; }
    float scrollMax() const { return scrollMax_; }
    void ScrollBy(float pixels) { SetScrollOffset(scrollOffset_ + pixels); }
    void SetScrollOffset(float pixels) {
        scrollOffset_ = pixels < 0.0f ? 0.0f : pixels > scrollMax_ ? scrollMax_ : pixels;
    }
    void SetScrollMax(float pixels) {
        scrollMax_ = pixels > 0.0f ? pixels : 0.0f;
        SetScrollOffset(scrollOffset_);
    }
    // The font size as shown: the authored one times the player's text size (TextStyle).
    float shownFontSize() const;
    // The colour the glyphs are drawn in, and the plate behind them, under the player's text
    // style: with high contrast the glyphs are black or white (the nearer to the authored
    // colour) on an opaque plate of the other, whatever the text authors.
    Color shownColor() const;
    bool hasShownPlate() const;
    Color shownPlateColor() const;
    float shownPlatePadding() const;
    // The player's reading font, else the authored font, else the interface font.
    const Font* font() const;

    struct LaidGlyph {
        GlyphQuad quad;  // pixels from the rectangle's top-left corner, y down
    };
    // Lays the text out for a rectangle of `size` pixels at `pixelSize`; cached until one of
    // them or the text changes. Returns the atlas used (null without a font).
    const GlyphAtlas* Layout(glm::vec2 size, int pixelSize) const;
    const std::vector<LaidGlyph>& glyphs() const { return glyphs_; }
    int lineCount() const { return lines_; }

private:
    std::string text_;
    AssetRef<Font> font_;
    float fontSize_ = 32.0f;
    TextAlignment alignment_ = TextAlignment::UpperLeft;
    bool wrap_ = true;
    bool breakAnywhere_ = false;
    float lineSpacing_ = 1.0f;
    Color plateColor_{0.0f, 0.0f, 0.0f, 0.0f};
    float platePadding_ = 0.0f;
    bool scrollable_ = false;
    float scrollOffset_ = 0.0f;
    float scrollMax_ = 0.0f;

    mutable std::vector<LaidGlyph> glyphs_;
    mutable std::string laidText_;
    mutable glm::vec2 laidSize_{-1.0f};
    mutable int laidPixelSize_ = -1;
    mutable TextAlignment laidAlignment_ = TextAlignment::UpperLeft;
    mutable bool laidWrap_ = true;
    mutable bool laidBreakAnywhere_ = false;
    mutable uint32_t laidStyle_ = 0;  // TextStyle's generation
    mutable const GlyphAtlas* laidAtlas_ = nullptr;
    mutable int lines_ = 0;
    struct LineInfo {
        size_t first;
        float width;
    };
    mutable std::vector<LineInfo> lineInfo_;
    mutable std::vector<int> glyphLine_;
};

}  // namespace engine
