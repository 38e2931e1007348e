// The GL ES 3.0 / WebGL2 renderer: draws a RenderFrame straight into the window. Cameras
// that pixelate or dither draw into their own small target first, which is scaled up and
// stylized into the window in one pass; the interface is drawn on top at full size. A
// screenshot draws the last frame once more into a frame buffer and reads it there. Needs a
// current GL context for its whole life.
#pragma once

#include <memory>

#include "engine/render/RenderFrame.h"

namespace engine {

class GlRenderer : public RenderDevice {
public:
    // Null (with `error` set) when the context cannot run the shaders.
    static std::unique_ptr<GlRenderer> Create(std::string& error);
    ~GlRenderer() override;
    // The GL renderer and version of the context.
    std::string description() const;

    void Render(const RenderFrame& frame) override;
    RenderStats LastFrameStats() const override;
    // Whether any frame so far had something in it (a camera or an interface). Until then
    // the window is not shown a frame: the first picture a player sees is the first screen,
    // not the black frame of the scene that boots the game.
    bool hasDrawnContent() const;
    bool ReadPixels(std::vector<uint8_t>& rgbaTopDown, glm::ivec2& size, std::string& error) override;
    bool ReadScenePixels(std::vector<uint8_t>& rgbaTopDown, glm::ivec2& size, std::string& error) override;

private:
    GlRenderer();
    // Draws `frame` again into the reading frame buffer at the last frame's size and reads it.
    bool ReadFrame(const RenderFrame& frame, std::vector<uint8_t>& rgbaTopDown, glm::ivec2& size,
                   std::string& error);
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
