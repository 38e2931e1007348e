/*
 * Keeps pictures on the CPU side and passes their GPU handles back to the renderer that made them.
 * A dying Texture makes no GL call; it puts its handle on a list kept per renderer id, which that
 * renderer empties itself. Pixels from a source are refreshed in revision(), which pixels() and
 * Texel() go through. For sprites, LoadSpriteFile reads and decodes a PNG and MakeSprite flips its
 * rows, and a static initializer registers this as the loader for .png files.
 */
#include "engine/render/Texture.h"

#include <unordered_map>

#include "engine/content/Assets.h"
#include "engine/files/FileReader.h"
#include "engine/render/PictureDecoder.h"

namespace engine {

Texture::Texture(int width, int height, Format format, std::vector<uint8_t> pixels)
    : width_(width), height_(height), format_(format), pixels_(std::move(pixels)) {}

namespace {

// Never destroyed: textures held by statics go after everything else at exit.
std::unordered_map<uint32_t, std::vector<uint32_t>>& Released() {
    static auto* lists = new std::unordered_map<uint32_t, std::vector<uint32_t>>();
    return *lists;
}

}  // namespace

// Looks the list up with find, because operator[] would create one again for a renderer that has
// already been removed.
Texture::~Texture() {
    if (!deviceHandle_) return;
    if (auto it = Released().find(deviceOwner_); it != Released().end()) it->second.push_back(deviceHandle_);
}

std::vector<uint32_t>& Texture::ReleasedHandles(uint32_t renderer) {
    return Released()[renderer];
}

// The bare operator[] is what creates the empty list; from then on the destructor finds it.
void Texture::AddRenderer(uint32_t renderer) {
    Released()[renderer];
}

void Texture::RemoveRenderer(uint32_t renderer) {
    Released().erase(renderer);
}

// Each call runs the source, but the number goes up only when the source reports a change. The
// buffer is zeroed whenever its size does not fit, as on the first call: 256 x 256 in R8 needs
// 65536 bytes, in Rgba8 four times that.
uint32_t Texture::revision() const {
    if (source_) {
        const size_t bytes = static_cast<size_t>(width_) * height_ * (format_ == Format::R8 ? 1 : 4);
        if (pixels_.size() != bytes) pixels_.assign(bytes, 0);
        if (source_(pixels_)) ++revision_;
    }
    return revision_;
}

const std::vector<uint8_t>& Texture::pixels() const {
    revision();
    return pixels_;
}

// A position outside gives transparent black, and an R8 value is repeated in all four channels.
// Row 0 is the bottom one.
glm::u8vec4 Texture::Texel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
    pixels();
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
    // With a height of 3, row 0 goes to row 2 and row 1 stays. The input must hold width * height
    // * 4 bytes.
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

// Compressed pixels are rarely larger than raw ones; a bigger file is not a picture we draw.
static_assert(FileKind::PICTURE.maxBytes >= 2 * DecodedPicture::MAX_BYTES);

std::shared_ptr<Sprite> LoadSpriteFile(const std::string& path, std::string& error) {
    const FileReader::Result read = FileReader::Read(path, FileKind::PICTURE);
    if (!read.Ok()) {
        error = read.error.empty() ? "cannot open " + path : read.error;
        return nullptr;
    }
    DecodedPicture picture;
    if (!DecodePng(read.bytes, picture, error)) {
        error = path + ": " + error;
        return nullptr;
    }
    return MakeSprite(AssetNameFromPath(path), picture.width, picture.height, std::move(picture.rgbaTopDown));
}

namespace {

// The bool exists only so that its initializer runs and registers the loader.
const bool kSpriteLoader = [] {
    Assets::RegisterLoader(typeid(Sprite), {".png"},
                           [](const std::string& file, std::string& error) -> std::shared_ptr<const void> {
                               return LoadSpriteFile(file, error);
                           },
                           Assets::Retention::WHILE_USED);
    return true;
}();

}  // namespace

}  // namespace engine
