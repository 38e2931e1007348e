// Pictures: an RGBA8 texture (pixels kept on the CPU side; the renderer uploads them on first
// use) and a sprite, the drawable part of a texture. Sprites load from .png files.
#pragma once

#include <cstdint>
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
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    // Rgba8 texel (r, g, b, a) in 0..255.
    glm::u8vec4 Texel(int x, int y) const;

    // Set by the renderer; a texture remembers its GPU copy (and the renderer that made it,
    // since another renderer has other handles) and hands it back when it goes.
    uint32_t deviceHandle(uint32_t renderer) const { return renderer == deviceOwner_ ? deviceHandle_ : 0; }
    void SetDeviceHandle(uint32_t handle, uint32_t renderer) const {
        deviceHandle_ = handle;
        deviceOwner_ = renderer;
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
    std::vector<uint8_t> pixels_;
    mutable uint32_t deviceHandle_ = 0;
    mutable uint32_t deviceOwner_ = 0;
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
