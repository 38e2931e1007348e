// How the player asked every text to be shown, over what each text view authors: a size
// factor, a line spacing factor, a font in place of every authored one, and high contrast
// (black or white glyphs on an opaque plate of the other, and an outline round whatever can be
// pressed). The interface's drawing, its layout (cards that fit their text, scroll views) and
// the layout report all read it, so what is measured is what is shown.
#pragma once

#include <cstdint>
#include <memory>

namespace engine {

class Font;

struct TextStyle {
    float scale = 1.0f;
    float lineSpacing = 1.0f;
    std::shared_ptr<const Font> font;  // null: each text's own font
    bool highContrast = false;

    static const TextStyle& Current();
    static void Set(TextStyle style);
    // Changes with every Set, so laid-out texts know to lay out again.
    static uint32_t Generation();
};

}  // namespace engine
