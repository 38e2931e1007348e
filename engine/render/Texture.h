// Pictures: an RGBA8 texture (pixels kept on the CPU side; the renderer uploads them on first
// use) and a sprite, the drawable part of a texture. Sprites load from .png files.
#pragma once

#include <cstdint>
#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Texture {
public:
    enum class Format { Rgba8, R8 };

    Texture(int width, int height, Format format, std::vector<uint8_t> pixels);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    Format format() const { return format_; }
    // The pixels, rows bottom-up; those of a texture with a pixel source are made up to date
    // first.
    const std::vector<uint8_t>& pixels() const;
    // Rgba8 texel (r, g, b, a) in 0..255.
    glm::u8vec4 Texel(int x, int y) const;

    // Pixels made on demand (a glyph atlas draws only the glyphs that texts have asked for):
    // the source runs whenever the pixels are read, on a zeroed buffer the first time, and
    // returns whether it changed them. Each change moves the revision on.
    using PixelSource = std::function<bool(std::vector<uint8_t>& pixels)>;
    void SetPixelSource(PixelSource source) { source_ = std::move(source); }
    // Runs the pixel source; the revision of the pixels as they are now.
    uint32_t revision() const;

    // Set by the renderer; a texture remembers its GPU copy (and the renderer that made it,
    // since another renderer has other handles, and the revision it copied) and hands it back
    // when it goes.
    uint32_t deviceHandle(uint32_t renderer) const { return renderer == deviceOwner_ ? deviceHandle_ : 0; }
    uint32_t deviceRevision() const { return deviceRevision_; }
    void SetDeviceHandle(uint32_t handle, uint32_t renderer, uint32_t revision = 0) const {
        deviceHandle_ = handle;
        deviceOwner_ = renderer;
        deviceRevision_ = revision;
    }
    // Handles of freed textures that a renderer made, for it to delete. Each living renderer
    // has its own list; a texture that outlives its renderer has nothing to hand back.
    static std::vector<uint32_t>& ReleasedHandles(uint32_t renderer);
    static void AddRenderer(uint32_t renderer);
    static void RemoveRenderer(uint32_t renderer);

private:
    int width_;
    int height_;
    Format format_;
    mutable std::vector<uint8_t> pixels_;
    PixelSource source_;
    mutable uint32_t revision_ = 0;
    mutable uint32_t deviceHandle_ = 0;
    mutable uint32_t deviceOwner_ = 0;
    mutable uint32_t deviceRevision_ = 0;
};

// A rectangle of a texture with its pivot and its size in world units.
struct Sprite {
    std::string name;
    std::shared_ptr<const Texture> texture;
    glm::vec4 uvRect{0.0f, 0.0f, 1.0f, 1.0f};  // u0, v0, u1, v1 (v grows upwards)
    glm::vec2 pixelSize{0.0f};
    glm::vec2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100.0f;

    glm::vec2 worldSize() const { return pixelSize / pixelsPerUnit; }
};

// A sprite covering the whole of an RGBA8 picture given in rows from the top.
std::shared_ptr<Sprite> MakeSprite(std::string name, int width, int height, std::vector<uint8_t> rgbaTopDown);
// Loads a PNG file (PictureDecoder.h); null with `error`, which names the file, on failure.
std::shared_ptr<Sprite> LoadSpriteFile(const std::string& path, std::string& error);

}  // namespace engine
