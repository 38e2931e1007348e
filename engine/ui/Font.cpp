#include "engine/ui/Font.h"

// The rectangle packer first, so that stb_truetype packs with it (as its implementation does).
#include <stb/stb_rect_pack.h>
#include <stb/stb_truetype.h>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/content/Assets.h"
#include "engine/files/FileReader.h"

namespace engine {
namespace {

struct CodeRange {
    uint32_t first;
    uint32_t last;
};
// Basic Latin, Latin-1, Latin Extended-A, and dashes, quotes and the ellipsis.
// DejaVu Sans's ascent to descent, in ems (1901 + 483 of 2048 units).
constexpr float kInterfaceEmHeight = 2384.0f / 2048.0f;
constexpr CodeRange kRanges[] = {{0x20, 0x7E}, {0xA0, 0x17F}, {0x2010, 0x2027}};

#ifdef YANDREL_ASSETS_DIR
constexpr const char* kFontsDir = YANDREL_ASSETS_DIR "/fonts/";
#else
constexpr const char* kFontsDir = "assets/fonts/";
#endif

const bool kFontLoader = [] {
    Assets::RegisterLoader(typeid(Font), {".ttf", ".otf"},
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
    FileReader::Result read = FileReader::Read(path, FileKind::FONT);
    if (!read.Ok()) {
        error = read.error.empty() ? "cannot open the font " + path : read.error;
        return nullptr;
    }
    std::shared_ptr<Font> font(new Font());
    font->data_ = std::move(read.bytes);
    font->impl_ = std::make_unique<Impl>();
    const int offset = stbtt_GetFontOffsetForIndex(font->data_.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&font->impl_->info, font->data_.data(), offset)) {
        error = path + ": not a TrueType font";
        return nullptr;
    }
    font->name_ = AssetNameFromPath(path);
    return font;
}

std::shared_ptr<const Font> Font::Default() {
    static std::shared_ptr<const Font> font;
    if (!font) {
        std::string error;
        font = Load(std::string(kFontsDir) + "DejaVuSans.ttf", error);
        if (!font) Log::Error("Font.Default(): " + error);
    }
    return font;
}

std::shared_ptr<const Font> Font::FromAssets(const std::string& file) {
    return FromPath(kFontsDir + file);
}

std::shared_ptr<const Font> Font::FromPath(const std::string& path) {
    static std::vector<std::pair<std::string, std::shared_ptr<const Font>>> loaded;
    for (const auto& [name, font] : loaded) {
        if (name == path) return font;
    }
    std::string error;
    std::shared_ptr<const Font> font = Load(path, error);
    if (!font) Log::Error("Font.FromPath(): " + error);
    loaded.emplace_back(path, font);
    return font;
}

bool Font::HasGlyph(uint32_t codepoint) const {
    return stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(codepoint)) != 0;
}

const GlyphAtlas& Font::Atlas(int pixelSize) const {
    pixelSize = std::clamp(pixelSize, 1, 256);
    for (const auto& a : atlases_) {
        if (a->pixelSize_ == pixelSize) return *a;
    }
    auto atlas = std::make_unique<GlyphAtlas>();
    atlas->pixelSize_ = pixelSize;
    const stbtt_fontinfo& info = impl_->info;
    // A pixel size is the interface font's height from its ascent to its descent; every font is
    // scaled so that its letters are as large as the interface font's at that size (by the em),
    // whatever room its own ascent and descent keep, so that choosing a reading font does not
    // shrink the text.
    const float scale = stbtt_ScaleForMappingEmToPixels(&info, static_cast<float>(pixelSize) / kInterfaceEmHeight);
    atlas->font_ = &info;
    atlas->scale_ = scale;

    // Every glyph's place, box and advance as stb_truetype's packer gives them (one pixel of
    // padding, no oversampling), packed in advance but drawn only once a text uses it: the
    // atlas and its texture coordinates are those of an atlas drawn whole, so text looks the
    // same to the pixel.
    uint32_t glyphs = 0;
    for (const auto& r : kRanges) glyphs += r.last - r.first + 1;
    std::vector<stbtt_packedchar> chars(glyphs);
    std::vector<stbtt_pack_range> ranges;
    atlas->glyphs_.resize(glyphs);
    size_t offset = 0;
    for (const auto& r : kRanges) {
        stbtt_pack_range pr{};
        pr.font_size = STBTT_POINT_SIZE(static_cast<float>(pixelSize) / kInterfaceEmHeight);  // by the em, as above
        pr.first_unicode_codepoint_in_range = static_cast<int>(r.first);
        pr.num_chars = static_cast<int>(r.last - r.first + 1);
        pr.chardata_for_range = chars.data() + offset;
        ranges.push_back(pr);
        atlas->ranges_.push_back({r.first, r.last - r.first + 1, offset});
        for (uint32_t cp = r.first; cp <= r.last; ++cp, ++offset)
            atlas->glyphs_[offset] = stbtt_FindGlyphIndex(&info, static_cast<int>(cp));
    }
    // Square-ish, with room for every glyph cell plus padding; taller while the packer finds
    // no room.
    const double area = static_cast<double>(glyphs) * (pixelSize + 2) * (pixelSize + 2) * 0.75;
    int w = 64;
    while (static_cast<double>(w) * w < area) w *= 2;
    int h = w;
    std::vector<stbrp_rect> rects(glyphs);
    for (int attempt = 0; attempt < 4; ++attempt) {
        stbtt_pack_context pc;
        if (!stbtt_PackBegin(&pc, nullptr, w, h, 0, 1, nullptr)) break;
        const int n = stbtt_PackFontRangesGatherRects(&pc, &info, ranges.data(), static_cast<int>(ranges.size()),
                                                      rects.data());
        stbtt_PackFontRangesPackRects(&pc, rects.data(), n);
        stbtt_PackEnd(&pc);
        if (std::all_of(rects.begin(), rects.end(), [](const stbrp_rect& r) { return r.was_packed != 0; })) break;
        if (attempt < 3) h *= 2;
    }
    // The records as the packer's drawing step writes them: the padding on the left and top,
    // a code point the font lacks sharing the record of the one drawn for it (looked up, as
    // there, by its place within its own range).
    size_t k = 0;
    // The record drawn for the glyph the font uses for what it lacks, in whichever range it was.
    const stbtt_packedchar* missing = nullptr;
    for (const stbtt_pack_range& pr : ranges) {
        for (int j = 0; j < pr.num_chars; ++j, ++k) {
            stbrp_rect& r = rects[k];
            stbtt_packedchar& c = pr.chardata_for_range[j];
            c = stbtt_packedchar{};
            if (r.was_packed && r.w != 0 && r.h != 0) {
                const int glyph = atlas->glyphs_[k];
                int advance = 0, lsb = 0, x0 = 0, y0 = 0, x1 = 0, y1 = 0;
                const int rx = r.x + 1, ry = r.y + 1, rw = r.w - 1, rh = r.h - 1;
                stbtt_GetGlyphHMetrics(&info, glyph, &advance, &lsb);
                stbtt_GetGlyphBitmapBox(&info, glyph, scale, scale, &x0, &y0, &x1, &y1);
                c.x0 = static_cast<unsigned short>(rx);
                c.x1 = static_cast<unsigned short>(rx + rw);
                // Texture rows are kept bottom-up.
                c.y0 = static_cast<unsigned short>(h - (ry + rh));
                c.y1 = static_cast<unsigned short>(h - ry);
                c.xadvance = scale * static_cast<float>(advance);
                c.xoff = static_cast<float>(x0);
                c.yoff = static_cast<float>(y0);
                c.xoff2 = static_cast<float>(x0 + rw);
                c.yoff2 = static_cast<float>(y0 + rh);
                if (glyph == 0) missing = &c;
            } else if (r.was_packed && r.w == 0 && r.h == 0 && missing) {
                c = *missing;
                atlas->glyphs_[k] = 0;
            }
        }
    }
    atlas->texture_ = std::make_shared<Texture>(w, h, Texture::Format::R8, std::vector<uint8_t>());
    const GlyphAtlas* self = atlas.get();
    atlas->texture_->SetPixelSource(
        [self](std::vector<uint8_t>& pixels) { return self->DrawPending(pixels); });
    atlas->chars_.resize(chars.size() * sizeof(stbtt_packedchar));
    std::memcpy(atlas->chars_.data(), chars.data(), atlas->chars_.size());
    atlas->wanted_.assign(glyphs, 0);
    atlas->pending_.reserve(glyphs);

    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    atlas->ascent_ = ascent * scale;
    atlas->descent_ = descent * scale;
    atlas->lineHeight_ = (ascent - descent + gap) * scale;
    atlas->replacementIndex_ = '?' - 0x20;
    atlases_.push_back(std::move(atlas));
    return *atlases_.back();
}

int GlyphAtlas::IndexOf(uint32_t codepoint) const {
    for (const Range& r : ranges_) {
        if (codepoint >= r.first && codepoint < r.first + r.count)
            return static_cast<int>(r.offset + (codepoint - r.first));
    }
    return replacementIndex_;
}

bool GlyphAtlas::DrawPending(std::vector<uint8_t>& pixels) const {
    if (pending_.empty()) return false;
    const auto* info = static_cast<const stbtt_fontinfo*>(font_);
    const auto* chars = reinterpret_cast<const stbtt_packedchar*>(chars_.data());
    const int w = texture_->width();
    for (int index : pending_) {
        const stbtt_packedchar& c = chars[index];
        const int gw = c.x1 - c.x0, gh = c.y1 - c.y0;
        if (gw > 0 && gh > 0) {
            scratch_.assign(static_cast<size_t>(gw) * gh, 0);
            stbtt_MakeGlyphBitmapSubpixel(info, scratch_.data(), gw, gh, gw, scale_, scale_, 0.0f, 0.0f,
                                          glyphs_[static_cast<size_t>(index)]);
            // The bitmap's rows run from the top; the texture's from the bottom.
            for (int y = 0; y < gh; ++y) {
                std::copy_n(&scratch_[static_cast<size_t>(y) * gw], gw,
                            &pixels[static_cast<size_t>(c.y1 - 1 - y) * w + c.x0]);
            }
        }
        ++drawnCount_;
    }
    pending_.clear();
    return true;
}

bool GlyphAtlas::Glyph(uint32_t codepoint, float& penX, GlyphQuad& out) const {
    const auto* chars = reinterpret_cast<const stbtt_packedchar*>(chars_.data());
    const int index = IndexOf(codepoint);
    if (index < 0) return false;
    const stbtt_packedchar& c = chars[index];
    const float w = static_cast<float>(texture_->width());
    const float h = static_cast<float>(texture_->height());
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
    if (c.x1 <= c.x0) return false;
    if (!wanted_[static_cast<size_t>(index)]) {
        wanted_[static_cast<size_t>(index)] = 1;
        pending_.push_back(index);
    }
    return true;
}

float GlyphAtlas::Advance(uint32_t codepoint) const {
    // Measuring a glyph does not ask for it to be drawn.
    const int index = IndexOf(codepoint);
    if (index < 0) return 0.0f;
    return reinterpret_cast<const stbtt_packedchar*>(chars_.data())[index].xadvance;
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
