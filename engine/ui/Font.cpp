/*
 * Loads a TrueType file into memory and bakes glyph atlases from it on demand, one per pixel size.
 * Load fills the font's bytes and the stb state; Atlas then packs the ranges in kRanges into one
 * texture and stores the packed records, which Glyph later turns into quads. The order of kRanges
 * fixes the index of every record, so packing and lookup share the same offsets. DecodeUtf8
 * supplies the code points that Glyph expects.
 */
#include "engine/ui/Font.h"

#include <stb/stb_rect_pack.h>
#include <stb/stb_truetype.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/base/Log.h"
#include "engine/content/Assets.h"

namespace engine {
namespace {

struct CodeRange {
    uint32_t first;
    uint32_t last;
};
// Basic Latin, Latin-1, Latin Extended-A, and dashes, quotes and the ellipsis.
constexpr CodeRange kRanges[] = {{0x20, 0x7E}, {0xA0, 0x17F}, {0x2010, 0x2027}};

// The path lives in a function-local static, so it is built on first use and SetDefaultPath can be
// called even while other globals are still being initialised.
std::string& DefaultPath() {
#ifdef YANDREL_ASSETS_DIR
    static std::string path = YANDREL_ASSETS_DIR "/fonts/DejaVuSans.ttf";
#else
    static std::string path = "assets/fonts/DejaVuSans.ttf";
#endif
    return path;
}

// The value itself carries nothing: initialising it runs the lambda, which registers Font::Load
// for .ttf files during static initialisation.
const bool kFontLoader = [] {
    Assets::RegisterLoader(typeid(Font), {".ttf"},
                           [](const std::string& file, std::string& error) -> std::shared_ptr<const void> {
                               return Font::Load(file, error);
                           });
    return true;
}();

}  // namespace

struct Font::Impl {
    stbtt_fontinfo info;
};

// Defined here because unique_ptr<Impl> needs the complete Impl to destroy it, and the header only
// declares that type.
Font::~Font() = default;

std::shared_ptr<Font> Font::Load(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open the font " + path;
        return nullptr;
    }
    std::shared_ptr<Font> font(new Font());
    // stbtt_InitFont keeps a pointer into these bytes instead of copying them, so data_ must stay
    // unchanged for as long as the font is used.
    font->data_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    font->impl_ = std::make_unique<Impl>();
    const int offset = stbtt_GetFontOffsetForIndex(font->data_.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&font->impl_->info, font->data_.data(), offset)) {
        error = path + ": not a TrueType font";
        return nullptr;
    }
    font->name_ = AssetNameFromPath(path);
    return font;
}

void Font::SetDefaultPath(std::string path) {
    DefaultPath() = std::move(path);
}

std::shared_ptr<const Font> Font::Default() {
    static std::shared_ptr<const Font> font;
    static std::string loadedFrom;
    // Loads again when the path has changed. After a failed load the font stays null, so each
    // later call tries the file again and logs again.
    if (!font || loadedFrom != DefaultPath()) {
        std::string error;
        loadedFrom = DefaultPath();
        font = Load(loadedFrom, error);
        if (!font) Log::Error("Font.Default(): " + error);
    }
    return font;
}

// Searches the baked sizes first and bakes a new atlas on a miss. The returned reference survives
// later bakes, since atlases_ holds pointers and its growth moves only those; it ends with the
// font.
const GlyphAtlas& Font::Atlas(int pixelSize) const {
    // Sizes are clamped before the search, so a request for 0 shares the atlas of size 1.
    pixelSize = std::clamp(pixelSize, 1, 256);
    for (const auto& a : atlases_) {
        if (a->pixelSize_ == pixelSize) return *a;
    }
    auto atlas = std::make_unique<GlyphAtlas>();
    atlas->pixelSize_ = pixelSize;
    uint32_t glyphs = 0;
    for (const auto& r : kRanges) glyphs += r.last - r.first + 1;
    // Square-ish atlas with room for every glyph cell plus padding.
    const double area = static_cast<double>(glyphs) * (pixelSize + 2) * (pixelSize + 2) * 0.75;
    // The width is the first power of two whose square holds the estimate. The ranges hold 95 +
    // 224 + 24 = 343 glyphs, so size 32 needs about 297,000 pixels: 512 squared is too small and w
    // becomes 1024.
    int w = 64;
    while (static_cast<double>(w) * w < area) w *= 2;
    int h = w;
    std::vector<stbtt_packedchar> packed(glyphs);
    std::vector<stbtt_pack_range> ranges;
    size_t offset = 0;
    for (const auto& r : kRanges) {
        stbtt_pack_range pr{};
        pr.font_size = static_cast<float>(pixelSize);
        pr.first_unicode_codepoint_in_range = static_cast<int>(r.first);
        pr.num_chars = static_cast<int>(r.last - r.first + 1);
        // Each range writes its records into its own slice of packed, which is sized beforehand so
        // that these pointers stay valid.
        pr.chardata_for_range = packed.data() + offset;
        ranges.push_back(pr);
        atlas->ranges_.push_back({r.first, r.last - r.first + 1, offset});
        offset += r.last - r.first + 1;
    }
    std::vector<uint8_t> pixels;
    for (int attempt = 0; attempt < 4; ++attempt) {
        pixels.assign(static_cast<size_t>(w) * h, 0);
        stbtt_pack_context pc;
        // A stride of 0 means tightly packed rows, and the padding of 1 keeps neighbouring glyphs
        // from touching.
        stbtt_PackBegin(&pc, pixels.data(), w, h, 0, 1, nullptr);
        const int ok =
            stbtt_PackFontRanges(&pc, data_.data(), 0, ranges.data(), static_cast<int>(ranges.size()));
        stbtt_PackEnd(&pc);
        if (ok) break;
        h *= 2;
    }
    // The packer writes rows from the top; textures keep them bottom-up.
    std::vector<uint8_t> flipped(pixels.size());
    for (int y = 0; y < h; ++y) {
        std::copy_n(&pixels[static_cast<size_t>(y) * w], w, &flipped[static_cast<size_t>(h - 1 - y) * w]);
    }
    for (auto& c : packed) {
        // Store texture rows bottom-up: flip the packed rectangles' y.
        const unsigned short y0 = c.y0, y1 = c.y1;
        c.y0 = static_cast<unsigned short>(h - y1);
        // In an atlas 512 rows high, rows 10 to 30 become 482 to 502, so y0 remains the smaller
        // edge.
        c.y1 = static_cast<unsigned short>(h - y0);
    }
    atlas->texture_ = std::make_shared<Texture>(w, h, Texture::Format::R8, std::move(flipped));
    // Kept as raw bytes so that the header needs no stb types; Glyph casts them back to the same
    // record type.
    atlas->chars_.resize(packed.size() * sizeof(stbtt_packedchar));
    std::memcpy(atlas->chars_.data(), packed.data(), atlas->chars_.size());

    const float scale = stbtt_ScaleForPixelHeight(&impl_->info, static_cast<float>(pixelSize));
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&impl_->info, &ascent, &descent, &gap);
    atlas->ascent_ = ascent * scale;
    atlas->descent_ = descent * scale;
    // The font's descent is negative, so subtracting it adds. The scale makes ascent minus descent
    // equal pixelSize, which leaves the line height at pixelSize plus the scaled gap.
    atlas->lineHeight_ = (ascent - descent + gap) * scale;
    // The first range starts at 0x20 with offset 0, so this difference is directly the index of
    // '?'. Another first range would need another formula.
    atlas->replacementIndex_ = '?' - 0x20;
    atlases_.push_back(std::move(atlas));
    return *atlases_.back();
}

// Finds the record through the range offsets and falls back to the replacement. The result is
// false for a glyph without ink, such as a space, but the pen has still advanced.
bool GlyphAtlas::Glyph(uint32_t codepoint, float& penX, GlyphQuad& out) const {
    const auto* chars = reinterpret_cast<const stbtt_packedchar*>(chars_.data());
    int index = replacementIndex_;
    for (const Range& r : ranges_) {
        if (codepoint >= r.first && codepoint < r.first + r.count) {
            index = static_cast<int>(r.offset + (codepoint - r.first));
            break;
        }
    }
    if (index < 0) return false;
    const stbtt_packedchar& c = chars[index];
    const float w = static_cast<float>(texture_->width());
    const float h = static_cast<float>(texture_->height());
    // The x values include the pen, while the y values are relative to a baseline at 0; the caller
    // adds the baseline.
    out.x0 = penX + c.xoff;
    out.y0 = c.yoff;
    out.x1 = penX + c.xoff2;
    out.y1 = c.yoff2;
    // Rows are bottom-up: the glyph's top edge (y0 on screen) is the higher v.
    out.u0 = c.x0 / w;
    out.u1 = c.x1 / w;
    out.v0 = c.y1 / h;
    out.v1 = c.y0 / h;
    penX += c.xadvance;
    return c.x1 > c.x0;
}

// Runs Glyph from a pen at 0 and keeps only the pen, so measured widths agree with placed ones,
// including the replacement's.
float GlyphAtlas::Advance(uint32_t codepoint) const {
    float pen = 0;
    GlyphQuad q;
    Glyph(codepoint, pen, q);
    return pen;
}

// Needs i < s.size(). Each call moves i by at least one byte, so loops over broken text still end.
// The bytes C5 A1 give (0x05 << 6) | 0x21 = 0x161.
uint32_t DecodeUtf8(std::string_view s, size_t& i) {
    const auto byte = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
    const uint8_t b0 = byte(i);
    int extra = 0;
    uint32_t cp = 0;
    if (b0 < 0x80) {
        ++i;
        return b0;
    } else if ((b0 & 0xE0) == 0xC0) {
        extra = 1;
        cp = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2;
        cp = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3;
        cp = b0 & 0x07;
    } else {
        ++i;
        return 0xFFFD;
    }
    for (int k = 1; k <= extra; ++k) {
        if (i + k >= s.size() || (byte(i + k) & 0xC0) != 0x80) {
            // Stops at the byte that broke the sequence without consuming it: E2 80 41 gives
            // U+FFFD, and the next call reads 'A'.
            i += k;
            return 0xFFFD;
        }
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    i += extra + 1;
    return cp;
}

size_t Utf16Length(std::string_view text) {
    size_t units = 0;
    // Code points from 0x10000 up take a surrogate pair in UTF-16, so 'a' followed by U+1F600
    // counts 3.
    for (size_t i = 0; i < text.size();) units += DecodeUtf8(text, i) >= 0x10000 ? 2 : 1;
    return units;
}

}  // namespace engine
