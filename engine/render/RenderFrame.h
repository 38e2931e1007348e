// The CPU side of one rendered frame: what every camera sees (mesh and sprite draws with
// their colours, textures and the light) and the interface on top (screen-space quads in
// drawing order). Built every frame by the presentation into vectors that keep their
// capacity, so a running screen allocates nothing; a RenderDevice turns it into pixels.
#pragma once

#include <array>
#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/render/Mesh.h"

namespace engine {

class Texture;
class Camera;
class World;

struct MeshDraw {
    PrimitiveMesh mesh = PrimitiveMesh::Box;
    glm::mat4 model{1.0f};
    Color color;
    const Texture* texture = nullptr;
    glm::vec4 uvRect{0.0f, 0.0f, 1.0f, 1.0f};
    bool lit = true;           // sprites are not lit
    bool transparent = false;  // drawn after the opaque draws, far to near
    float viewDepth = 0.0f;
};

struct CameraPass {
    static constexpr int MAX_PALETTE = 32;

    const Camera* camera = nullptr;
    glm::mat4 viewProjection{1.0f};
    glm::ivec2 target{1, 1};  // pixel size of the camera's render target
    // The part of the target the window shows, in target pixels (Camera::pixelSize): the
    // whole target, or a pixelating camera's exact grid, up to a fraction of a pixel less.
    glm::vec2 shown{1.0f, 1.0f};
    bool clear = true;
    Color background;
    glm::vec3 lightDirection{0.3f, -1.0f, 0.5f};  // towards which the light shines
    Color lightColor;
    Color ambient;
    bool pixelate = false;
    bool dither = false;
    int ditherSize = 4;  // 2, 4 or 8
    float ditherSpread = 0.5f;
    int paletteSize = 0;
    std::array<glm::vec4, MAX_PALETTE> palette{};
    size_t firstDraw = 0;
    size_t drawCount = 0;
};

struct UiQuad {
    glm::vec2 min{0.0f};  // screen pixels, origin bottom-left
    glm::vec2 max{0.0f};
    glm::vec4 uvRect{0.0f, 0.0f, 1.0f, 1.0f};
    Color color;
    const Texture* texture = nullptr;  // null: plain colour
    bool glyph = false;                // texture is a one-channel coverage atlas
};

struct RenderFrame {
    glm::ivec2 screen{1, 1};
    Color clearColor{0.0f, 0.0f, 0.0f, 1.0f};
    std::vector<CameraPass> passes;
    std::vector<MeshDraw> draws;
    std::vector<UiQuad> ui;

    void Clear() {
        passes.clear();
        draws.clear();
        ui.clear();
    }
};

// Adds one pass per enabled camera (ascending depth) with the draws of every enabled
// renderer on an active object of the world's loaded scenes.
void CollectWorldDraws(const World& world, RenderFrame& frame);

// What drawing one frame cost in whole-target passes: clears and full-target triangles,
// counted separately for targets the size of the window and for the smaller ones of
// pixelating cameras (a pass over a target a sixteenth the size costs a sixteenth). The
// figures of the last frame drawn for the window, not of a screenshot's repeat.
struct RenderStats {
    int fullScreenPasses = 0;  // over every pixel of the window (or a target its size)
    int gridPasses = 0;        // over every pixel of a pixelating camera's smaller target
};

// The GPU side. Implemented by the GL ES 3 renderer of the windowed backends.
class RenderDevice {
public:
    virtual ~RenderDevice() = default;
    virtual void Render(const RenderFrame& frame) = 0;
    virtual RenderStats LastFrameStats() const { return {}; }
    // The last rendered frame as RGBA8 rows from the top; false with `error` set on failure.
    virtual bool ReadPixels(std::vector<uint8_t>& rgbaTopDown, glm::ivec2& size, std::string& error) = 0;
    // The same frame's cameras without its interface (what the interface is drawn over).
    virtual bool ReadScenePixels(std::vector<uint8_t>& rgbaTopDown, glm::ivec2& size, std::string& error) {
        (void)rgbaTopDown;
        (void)size;
        error = "this renderer cannot read the scene back";
        return false;
    }
};

}  // namespace engine
