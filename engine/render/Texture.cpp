#include "engine/render/Texture.h"

#include <stb/stb_image.h>

#include "engine/content/Assets.h"

namespace engine {

Texture::Texture(int width, int height, Format format, std::vector<uint8_t> pixels)
    : width_(width), height_(height), format_(format), pixels_(std::move(pixels)) {}

Texture::~Texture() {
    if (deviceHandle_) ReleasedHandles(deviceOwner_).push_back(deviceHandle_);
}

std::vector<uint32_t>& Texture::ReleasedHandles(uint32_t renderer) {
    static uint32_t owner = 0;
    static std::vector<uint32_t> handles;
    if (renderer != owner) {
        // Handles of an earlier renderer went with its context.
        owner = renderer;
        handles.clear();
    }
    return handles;
}

glm::u8vec4 Texture::Texel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
    if (format_ == Format::R8) {
        const uint8_t v = pixels_[static_cast<size_t>(y) * width_ + x];
        return {v, v, v, v};
    }
    const uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

std::shared_ptr<Sprite> MakeSprite(std::string name, int width, int height,
                                   std::vector<uint8_t> rgbaTopDown) {
    // Textures keep their rows bottom-up, like the screen.
    std::vector<uint8_t> flipped(rgbaTopDown.size());
    const size_t row = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y) {
        std::copy_n(&rgbaTopDown[static_cast<size_t>(y) * row], row,
                    &flipped[static_cast<size_t>(height - 1 - y) * row]);
    }
    auto sprite = std::make_shared<Sprite>();
    sprite->name = std::move(name);
    sprite->texture = std::make_shared<Texture>(width, height, Texture::Format::Rgba8, std::move(flipped));
    sprite->pixelSize = {static_cast<float>(width), static_cast<float>(height)};
    return sprite;
}

std::shared_ptr<Sprite> LoadSpriteFile(const std::string& path, std::string& error) {
    int w = 0, h = 0, channels = 0;
    stbi_uc* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!data) {
        error =
            path + ": not a picture (" + (stbi_failure_reason() ? stbi_failure_reason() : "unknown") + ")";
        return nullptr;
    }
    std::vector<uint8_t> pixels(data, data + static_cast<size_t>(w) * h * 4);
    stbi_image_free(data);
    return MakeSprite(AssetNameFromPath(path), w, h, std::move(pixels));
}

namespace {

const bool kSpriteLoader = [] {
    Assets::RegisterLoader(typeid(Sprite), {".png"},
                           [](const std::string& file, std::string& error) -> std::shared_ptr<const void> {
                               return LoadSpriteFile(file, error);
                           });
    return true;
}();

}  // namespace

}  // namespace engine
