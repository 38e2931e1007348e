// TrueType fonts (stb_truetype) and their glyph atlases: one atlas per pixel size over Latin-1,
// Latin Extended-A (all Slovak and Czech letters) and the common punctuation block. An atlas
// knows every glyph's metrics and place from the start, but draws a glyph only once a text has
// asked for it and its pixels are read (by the renderer), so a run that draws nothing
// rasterises nothing. Text is UTF-8.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Texture.h"

namespace engine {

struct GlyphQuad {
    // Offsets from the pen position in pixels, y down; texture coordinates with v up.
    float x0, y0, x1, y1;
    float u0, v0, u1, v1;
};

class GlyphAtlas {
public:
    int pixelSize() const { return pixelSize_; }
    const Texture& texture() const { return *texture_; }
    float ascent() const { return ascent_; }
    float descent() const { return descent_; }
    float lineHeight() const { return lineHeight_; }
    // The glyph of a code point (a replacement for one the atlas lacks); advances the pen.
    // The glyph is drawn into the texture when its pixels are next read.
    bool Glyph(uint32_t codepoint, float& penX, GlyphQuad& out) const;
    float Advance(uint32_t codepoint) const;
    // Glyphs drawn into the texture so far.
    size_t drawnGlyphs() const { return drawnCount_; }

private:
    friend class Font;
    int IndexOf(uint32_t codepoint) const;
    bool DrawPending(std::vector<uint8_t>& pixels) const;
    struct Range {
        uint32_t first;
        uint32_t count;
        size_t offset;  // into chars_
    };
    int pixelSize_ = 0;
    std::shared_ptr<Texture> texture_;
    float ascent_ = 0, descent_ = 0, lineHeight_ = 0;
    std::vector<Range> ranges_;
    std::vector<uint8_t> chars_;  // stbtt_packedchar records, texture rows bottom-up
    std::vector<int> glyphs_;     // the font's glyph index of each record
    int replacementIndex_ = -1;
    const void* font_ = nullptr;  // the font's stbtt_fontinfo
    float scale_ = 0.0f;
    mutable std::vector<uint8_t> wanted_;  // per record: 0 not yet, 1 asked for, 2 drawn
    mutable std::vector<int> pending_;     // records asked for and not drawn yet
    mutable std::vector<uint8_t> scratch_;
    mutable size_t drawnCount_ = 0;
};

class Font {
public:
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    static std::shared_ptr<Font> Load(const std::string& path, std::string& error);
    // DejaVu Sans from the build's assets (copied from the system fonts at build time).
    static std::shared_ptr<const Font> Default();
    // A font of the build's assets (assets/fonts/<file>), loaded once; null (with one log line)
    // when it is not there.
    static std::shared_ptr<const Font> FromAssets(const std::string& file);
    // A font file by its path, loaded once; null (with one log line) when it cannot be read.
    static std::shared_ptr<const Font> FromPath(const std::string& path);
    // Whether the font has its own glyph for the code point.
    bool HasGlyph(uint32_t codepoint) const;

    const std::string& name() const { return name_; }
    // The atlas for a pixel size (1..256), baked on first use.
    const GlyphAtlas& Atlas(int pixelSize) const;

private:
    Font() = default;
    struct Impl;
    std::string name_;
    std::vector<uint8_t> data_;
    std::unique_ptr<Impl> impl_;
    mutable std::vector<std::unique_ptr<GlyphAtlas>> atlases_;
};

// Decodes one UTF-8 code point at `i` and moves `i` past it (U+FFFD for a broken sequence).
uint32_t DecodeUtf8(std::string_view text, size_t& i);
// Length of the text in UTF-16 units (what a text field counts as characters).
size_t Utf16Length(std::string_view text);

}  // namespace engine
