/*
 * Draws a RenderFrame with OpenGL ES 3 and can draw the last one again to read it back. Create
 * runs Init; after that, Render frees the handles of dead textures, links the programs the frame
 * needs, and lets DrawFrame draw the camera passes and then the interface into the window.
 * ReadPixels and ReadScenePixels run DrawFrame again on a kept copy of the frame, into a target of
 * their own. The GL state is shared by these steps, so each one sets the depth, blend and mask
 * state it depends on. The GL context must be current throughout, destruction included.
 */
#include "engine/render/gl/GlRenderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <glm/gtc/type_ptr.hpp>
#include <string>
#include <unordered_set>

#include "engine/base/Log.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

// ---------------------------------------------------------------- shaders
// The first line of every source is its #version line (WebGL rejects anything before it).

const char* const kMeshVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uViewProjection;
uniform mat4 uModel;
uniform vec4 uUvRect;
out highp vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = mat3(uModel) * aNormal;
    vUv = mix(uUvRect.xy, uUvRect.zw, aUv);
    gl_Position = uViewProjection * world;
}
)";

// The derivatives of the world position give the normal of the flat face, and vNormal only settles
// which side is out. The light direction points away from the light, hence the minus sign. Diffuse
// light is rounded to sixths: 0.45 becomes floor(3.2) / 6 = 0.5.
const char* const kMeshFragment = R"(#version 300 es
precision mediump float;
in highp vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
uniform vec4 uColor;
uniform sampler2D uTexture;
uniform float uTextured;
uniform float uLit;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec4 fragColor;
void main() {
    vec4 color = uColor;
    if (uTextured > 0.5) color *= texture(uTexture, vUv);
    if (uLit > 0.5) {
        // Faces are lit as flat planes, like painted card and clay.
        highp vec3 n = normalize(cross(dFdx(vWorld), dFdy(vWorld)));
        if (dot(n, vNormal) < 0.0) n = -n;
        float diffuse = max(dot(n, -normalize(uLightDirection)), 0.0);
        diffuse = floor(diffuse * 6.0 + 0.5) / 6.0;
        color.rgb *= uAmbient + uLightColor * diffuse * 0.6;
    }
    fragColor = color;
}
)";

// A full-screen triangle from gl_VertexID.
const char* const kFullscreenVertex = R"(#version 300 es
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Over the visible part of the triangle vUv.y runs from 0 at the bottom to 1 at the top. A channel
// of 0.2 rises to 0.2 + 0.8 * 0.35 = 0.48 at the top edge.
const char* const kBackgroundFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
uniform vec4 uColor;
out vec4 fragColor;
void main() {
    // A soft wash: the background colour at the bottom, a lighter sky towards the top.
    vec3 top = mix(uColor.rgb, vec3(1.0), 0.35);
    fragColor = vec4(mix(uColor.rgb, top, smoothstep(0.0, 1.0, vUv.y)), uColor.a);
}
)";

// Bayer gives each pixel of a 2, 4 or 8 wide tile its own threshold, centred on zero: with one bit
// the four values are -0.375, 0.125, 0.375 and -0.125. The threshold times uSpread shifts the
// colour, and the palette entry at the smallest squared distance replaces it; on a tie the earlier
// entry wins. Alpha passes through, which the blending over earlier cameras needs. The palette
// length of 32 has to match CameraPass::MAX_PALETTE.
const char* const kStylizeFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
uniform sampler2D uScene;
uniform vec2 uTargetSize;
uniform vec2 uShownShare;
uniform int uDither;
uniform int uDitherBits;
uniform float uSpread;
uniform int uPaletteSize;
uniform vec4 uPalette[32];
out vec4 fragColor;
float Bayer(ivec2 p, int bits) {
    int v = 0;
    for (int i = 0; i < 3; ++i) {
        if (i >= bits) break;
        int x = (p.x >> i) & 1;
        int y = (p.y >> i) & 1;
        v += (2 * (x ^ y) + y) << (2 * (bits - 1 - i));
    }
    float n = float(1 << (2 * bits));
    return (float(v) + 0.5) / n - 0.5;
}
void main() {
    // The window shows the target's exact grid, which may end a fraction of a pixel before it.
    vec2 uv = vUv * uShownShare;
    vec4 color = texture(uScene, uv);
    if (uDither == 1 && uPaletteSize > 0) {
        ivec2 pixel = ivec2(floor(uv * uTargetSize));
        vec3 c = color.rgb + Bayer(pixel, uDitherBits) * uSpread;
        vec3 best = uPalette[0].rgb;
        float bestDistance = 1e9;
        for (int i = 0; i < 32; ++i) {
            if (i >= uPaletteSize) break;
            vec3 d = c - uPalette[i].rgb;
            float distance = dot(d, d);
            if (distance < bestDistance) {
                bestDistance = distance;
                best = uPalette[i].rgb;
            }
        }
        color.rgb = best;
    }
    fragColor = color;
}
)";

// Turns window pixels into clip space: on a window 200 wide, x = 50 gives 50 / 200 * 2 - 1 = -0.5.
// Both count from the bottom left, so y needs no flip.
const char* const kUiVertex = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// DrawUi picks the mode: 0 is plain colour, 1 multiplies by a picture, 2 takes the red channel as
// glyph coverage and scales only the alpha by it.
const char* const kUiFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform int uMode;
out vec4 fragColor;
void main() {
    vec4 color = vColor;
    if (uMode == 1) color *= texture(uTexture, vUv);
    if (uMode == 2) color.a *= texture(uTexture, vUv).r;
    fragColor = color;
}
)";

// Returns 0 on failure, with the compiler's log in `error` (cut to the buffer) and the shader
// object already deleted, so the caller has nothing to clean up.
GLuint Compile(GLenum type, const char* source, std::string& error) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        error = std::string("shader: ") + log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Returns 0 with `error` set when either shader or the link fails, and leaves no GL object behind
// in that case.
GLuint Link(const char* vertex, const char* fragment, std::string& error) {
    const GLuint vs = Compile(GL_VERTEX_SHADER, vertex, error);
    if (!vs) return 0;
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, error);
    if (!fs) {
        glDeleteShader(vs);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // GL only marks an attached shader for deletion, so both live on until the program itself is
    // deleted.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        error = std::string("program: ") + log;
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

// A colour texture and depth buffer to draw into. Ensure makes them at the wanted size and
// checks that the frame buffer is complete; an incomplete one (a size beyond what the GPU
// takes, a driver without the format) is reported once for its size and then skipped.
struct Target {
    GLuint framebuffer = 0;
    GLuint color = 0;
    GLuint depth = 0;
    glm::ivec2 size{0, 0};
    bool complete = false;

    // True when the target can be drawn into. `what` names it in the one error for a size.
    bool Ensure(glm::ivec2 wanted, GLint filter, const char* what) {
        // The result for a size is remembered, failures included, so an incomplete target is
        // neither rebuilt nor reported again on each frame. The filter is not compared: asking for
        // another one at the same size changes nothing.
        if (framebuffer && size == wanted) return complete;
        // Whatever was bound is bound again afterwards, unless it is the buffer replaced here.
        GLint bound = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
        // Release deletes this name, and binding it again afterwards would bring it back as a
        // frame buffer without attachments.
        if (static_cast<GLuint>(bound) == framebuffer) bound = 0;
        Release();
        size = wanted;
        glGenTextures(1, &color);
        glBindTexture(GL_TEXTURE_2D, color);
        // Passing null reserves storage only. The contents are undefined until something covers or
        // clears them.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        // The default minifying filter expects mipmaps, which this texture does not have; without
        // this line it would count as incomplete when sampled.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glGenRenderbuffers(1, &depth);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
        const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
        complete = status == GL_FRAMEBUFFER_COMPLETE;
        if (!complete) {
            // The storage calls failed; their errors would otherwise surface in a later check.
            while (glGetError() != GL_NO_ERROR) {
            }
            char hex[16];
            std::snprintf(hex, sizeof hex, "0x%04X", status);
            Log::Error(std::string("GlRenderer.Render(): the ") + what + " of " + std::to_string(size.x) +
                       " x " + std::to_string(size.y) + " pixels is incomplete (frame buffer status " + hex +
                       "), so it is not drawn");
        }
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(bound));
        return complete;
    }
    // Zeroing the names makes a second call do nothing, and the zero size makes the next Ensure
    // build the target anew. Target has no destructor, so its owner must call this.
    void Release() {
        if (framebuffer) glDeleteFramebuffers(1, &framebuffer);
        if (color) glDeleteTextures(1, &color);
        if (depth) glDeleteRenderbuffers(1, &depth);
        framebuffer = color = depth = 0;
        size = {0, 0};
        complete = false;
    }
};

struct GpuMesh {
    GLuint vao = 0;
    GLuint vbo = 0;
    GLuint ibo = 0;
    GLsizei indexCount = 0;
};

// Init hard-codes this layout: position at byte 0, texture coordinates at 8, colour at 16, 32
// bytes in all. Reordering the fields means changing the attribute offsets there too.
struct UiVertex {
    float x = 0, y = 0, u = 0, v = 0;
    float r = 0, g = 0, b = 0, a = 0;
};

}  // namespace

// Ids start at 1, because 0 is the owner that a Texture has before its first upload.
static uint32_t gRendererCount = 0;

// LinkOneMoreProgram links in this order. Count must stay last, since it sizes programTried.
enum class ProgramKind { Mesh, Background, Stylize, Ui, Count };

// Everything the renderer makes on the GPU is a member here, and Release gives each back.
struct GlRenderer::Impl {
    uint32_t id = ++gRendererCount;  // tells this renderer's texture handles from another one's
    GLuint meshProgram = 0;
    GLuint backgroundProgram = 0;
    GLuint stylizeProgram = 0;
    GLuint uiProgram = 0;
    std::array<bool, static_cast<size_t>(ProgramKind::Count)> programTried{};  // linked, or failed to
    // For draws that take their corners from gl_VertexID: it has no attributes enabled, so no
    // other draw's vertex buffers are involved.
    GLuint emptyVao = 0;
    std::array<GpuMesh, static_cast<size_t>(PrimitiveMesh::Count)> meshes{};
    GLuint uiVao = 0;
    GLuint uiVbo = 0;
    // Size of uiVbo's storage in bytes, not in vertices.
    size_t uiCapacity = 0;
    // Kept between frames so that its capacity is reused.
    std::vector<UiVertex> uiVertices;
    GLuint white = 0;
    std::unordered_set<GLuint> uploads;  // copies of Textures, made on their first draw
    Target frameTarget;                  // where ReadPixels draws the last frame again
    // Indexed like frame.passes. An entry stays empty as long as the pass at its index is not a
    // stylized one.
    std::vector<Target> passTargets;
    RenderFrame lastFrame;  // the frame last shown, for ReadPixels
    // Zero means there is no frame to read back: before the first one, or after a refused size.
    glm::ivec2 lastSize{0, 0};
    GLint maxFrameSize = 0;        // the largest side a frame buffer can have
    glm::ivec2 refusedSize{0, 0};  // a size already reported as too large
    // Once true it stays true, even if later frames are empty.
    bool drawnContent = false;
    RenderStats stats;  // of the last frame drawn for the window

    // Uniform locations (-1, which GL ignores, until the programs are linked).
    GLint mViewProjection = -1, mModel = -1, mUvRect = -1, mColor = -1, mTexture = -1, mTextured = -1,
          mLit = -1, mLightDirection = -1, mLightColor = -1, mAmbient = -1;
    GLint bColor = -1;
    GLint sScene = -1, sTargetSize = -1, sShownShare = -1, sDither = -1, sDitherBits = -1, sSpread = -1, sPaletteSize = -1,
          sPalette = -1;
    GLint uScreen = -1, uTexture = -1, uMode = -1;

    Impl() { Texture::AddRenderer(id); }
    // Release comes first because it asks for this id's list of released handles, and asking after
    // RemoveRenderer would create that list again.
    ~Impl() {
        Release();
        Texture::RemoveRenderer(id);
    }

    bool Init(std::string& error);
    bool LinkProgram(ProgramKind kind, std::string& error);
    void NeedProgram(ProgramKind kind);
    void NeedProgramsFor(const RenderFrame& frame);
    void LinkOneMoreProgram();
    void Release();
    void UploadMeshes();
    GLuint TextureOf(const Texture* texture);
    void DeleteReleasedTextures();
    void DrawBackground(const Color& color);
    void DrawPass(const RenderFrame& frame, const CameraPass& pass);
    void DrawStylizedPass(const RenderFrame& frame, const CameraPass& pass, Target& target,
                          GLuint framebuffer, glm::ivec2 screen, RenderStats& counted);
    void DrawUi(const RenderFrame& frame, RenderStats& counted);
    void DrawFrame(const RenderFrame& frame, GLuint framebuffer, glm::ivec2 screen, RenderStats& counted);

    // A swap does not always wait for the GPU (SDL's offscreen driver swaps nothing), and a
    // frame that nothing reads back is never waited for: without this the game would queue
    // frame after frame in the driver, holding their memory. Waiting for the previous frame
    // once this one is handed over keeps one frame in flight. Browsers pace frames themselves.
#ifndef __EMSCRIPTEN__
    GLsync inFlight = nullptr;
    void ThrottleToOneFrameInFlight() {
        if (inFlight) {
            // Waits at most 1,000,000,000 ns, one second, and then goes on even if the GPU is not
            // done. The first frame finds no fence and does not wait.
            glClientWaitSync(inFlight, GL_SYNC_FLUSH_COMMANDS_BIT, 1000000000);
            glDeleteSync(inFlight);
        }
        // The fence stands behind all commands of the frame just drawn; the flush makes sure that
        // it reaches the GPU before the next call waits for it.
        inFlight = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
        glFlush();
    }
#else
    void ThrottleToOneFrameInFlight() {}
#endif
};

// Linking a program is the costliest step of the renderer's start (the driver compiles it),
// so only the interface's is linked with the renderer: every screen has an interface, and it
// shows that the context runs our shaders. The others are linked when a frame first draws
// with them, and, once a frame has been shown, one a frame until all are there.
bool GlRenderer::Impl::LinkProgram(ProgramKind kind, std::string& error) {
    // A program that fails to link is left at 0, and its uniform locations at -1. Each case has to
    // fetch its locations again, since they belong to that one linked program.
    switch (kind) {
        case ProgramKind::Mesh:
            meshProgram = Link(kMeshVertex, kMeshFragment, error);
            mViewProjection = glGetUniformLocation(meshProgram, "uViewProjection");
            mModel = glGetUniformLocation(meshProgram, "uModel");
            mUvRect = glGetUniformLocation(meshProgram, "uUvRect");
            mColor = glGetUniformLocation(meshProgram, "uColor");
            mTexture = glGetUniformLocation(meshProgram, "uTexture");
            mTextured = glGetUniformLocation(meshProgram, "uTextured");
            mLit = glGetUniformLocation(meshProgram, "uLit");
            mLightDirection = glGetUniformLocation(meshProgram, "uLightDirection");
            mLightColor = glGetUniformLocation(meshProgram, "uLightColor");
            mAmbient = glGetUniformLocation(meshProgram, "uAmbient");
            return meshProgram != 0;
        case ProgramKind::Background:
            backgroundProgram = Link(kFullscreenVertex, kBackgroundFragment, error);
            bColor = glGetUniformLocation(backgroundProgram, "uColor");
            return backgroundProgram != 0;
        case ProgramKind::Stylize:
            stylizeProgram = Link(kFullscreenVertex, kStylizeFragment, error);
            sScene = glGetUniformLocation(stylizeProgram, "uScene");
            sTargetSize = glGetUniformLocation(stylizeProgram, "uTargetSize");
            sShownShare = glGetUniformLocation(stylizeProgram, "uShownShare");
            sDither = glGetUniformLocation(stylizeProgram, "uDither");
            sDitherBits = glGetUniformLocation(stylizeProgram, "uDitherBits");
            sSpread = glGetUniformLocation(stylizeProgram, "uSpread");
            sPaletteSize = glGetUniformLocation(stylizeProgram, "uPaletteSize");
            sPalette = glGetUniformLocation(stylizeProgram, "uPalette");
            return stylizeProgram != 0;
        case ProgramKind::Ui:
            uiProgram = Link(kUiVertex, kUiFragment, error);
            uScreen = glGetUniformLocation(uiProgram, "uScreen");
            uTexture = glGetUniformLocation(uiProgram, "uTexture");
            uMode = glGetUniformLocation(uiProgram, "uMode");
            return uiProgram != 0;
        case ProgramKind::Count:
            break;
    }
    return false;
}

// Marks the program as tried before linking, so a broken one is logged once and not linked again
// on each frame.
void GlRenderer::Impl::NeedProgram(ProgramKind kind) {
    bool& tried = programTried[static_cast<size_t>(kind)];
    if (tried) return;
    tried = true;
    std::string error;
    if (!LinkProgram(kind, error)) Log::Error("GlRenderer: a shader program cannot be used: " + error);
}

// Uses the same conditions as DrawFrame: the background belongs to a clearing pass, the stylize
// program to one that pixelates or dithers. If a case is added there, it has to be added here as
// well.
void GlRenderer::Impl::NeedProgramsFor(const RenderFrame& frame) {
    for (const CameraPass& pass : frame.passes) {
        NeedProgram(ProgramKind::Mesh);
        if (pass.clear) NeedProgram(ProgramKind::Background);
        if (pass.pixelate || pass.dither) NeedProgram(ProgramKind::Stylize);
    }
}

// Links at most one program per call, which spreads the cost over several frames. Once all have
// been tried it only runs through the flags.
void GlRenderer::Impl::LinkOneMoreProgram() {
    for (size_t i = 0; i < programTried.size(); ++i) {
        if (programTried[i]) continue;
        NeedProgram(static_cast<ProgramKind>(i));
        return;
    }
}

// On false, `error` is set and the renderer is not usable; what was made up to then is freed by
// Impl's destructor.
bool GlRenderer::Impl::Init(std::string& error) {
    // Marked by hand because this link goes past NeedProgram: its failure has to reach the caller,
    // not just the log.
    programTried[static_cast<size_t>(ProgramKind::Ui)] = true;
    if (!LinkProgram(ProgramKind::Ui, error)) return false;

    GLint textureMax = 0, renderbufferMax = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &textureMax);
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &renderbufferMax);
    // A Target pairs a colour texture with a depth renderbuffer of the same size, so the smaller
    // limit counts: 8192 and 4096 give 4096.
    maxFrameSize = std::min(textureMax, renderbufferMax);

    glGenVertexArrays(1, &emptyVao);
    UploadMeshes();
    glGenVertexArrays(1, &uiVao);
    glGenBuffers(1, &uiVbo);
    glBindVertexArray(uiVao);
    // glVertexAttribPointer records the buffer bound at that moment, so uiVbo must be bound before
    // the calls below. DrawUi can later give the buffer new storage without repeating them,
    // because its name stays the same.
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(8));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(16));
    glBindVertexArray(0);

    // Stands in wherever a draw has no texture, so that the sampler always has a complete texture
    // bound.
    const uint8_t whitePixel[4] = {255, 255, 255, 255};
    glGenTextures(1, &white);
    glBindTexture(GL_TEXTURE_2D, white);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, whitePixel);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return true;
}

// Frees the GL objects and sets their names to zero, so a repeated call finds nothing left to
// delete. It must run while the context is still current.
void GlRenderer::Impl::Release() {
#ifndef __EMSCRIPTEN__
    if (inFlight) glDeleteSync(inFlight);
    inFlight = nullptr;
#endif
    // A program or buffer still bound would outlive its deletion.
    glUseProgram(0);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    frameTarget.Release();
    for (Target& t : passTargets) t.Release();
    passTargets.clear();
    // Textures still alive keep these old numbers, but a later renderer has another id, so
    // deviceHandle gives it 0 and it makes its own copy.
    for (GLuint name : uploads) glDeleteTextures(1, &name);
    uploads.clear();
    Texture::ReleasedHandles(id).clear();  // all among the uploads just deleted
    if (white) glDeleteTextures(1, &white);
    white = 0;
    for (GpuMesh& m : meshes) {
        if (m.vao) glDeleteVertexArrays(1, &m.vao);
        if (m.vbo) glDeleteBuffers(1, &m.vbo);
        if (m.ibo) glDeleteBuffers(1, &m.ibo);
        m = GpuMesh{};
    }
    if (uiVao) glDeleteVertexArrays(1, &uiVao);
    if (uiVbo) glDeleteBuffers(1, &uiVbo);
    if (emptyVao) glDeleteVertexArrays(1, &emptyVao);
    uiVao = uiVbo = emptyVao = 0;
    uiCapacity = 0;
    for (GLuint* program : {&meshProgram, &backgroundProgram, &stylizeProgram, &uiProgram}) {
        if (*program) glDeleteProgram(*program);
        *program = 0;
    }
    // The programs are gone, so they count as untried again.
    programTried = {};
    lastSize = {0, 0};
}

// Makes one vertex array per PrimitiveMesh value, at the index of that value; DrawPass finds its
// mesh by the same cast.
void GlRenderer::Impl::UploadMeshes() {
    for (size_t i = 0; i < meshes.size(); ++i) {
        const MeshData& data = GetPrimitiveMesh(static_cast<PrimitiveMesh>(i));
        GpuMesh& m = meshes[i];
        glGenVertexArrays(1, &m.vao);
        glGenBuffers(1, &m.vbo);
        glGenBuffers(1, &m.ibo);
        glBindVertexArray(m.vao);
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                     data.vertices.data(), GL_STATIC_DRAW);
        // The index buffer binding is stored in the vertex array, so the array has to be bound
        // already and must stay bound until the mesh is set up.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
        // Indices are 16 bits wide, matching GL_UNSIGNED_SHORT in DrawPass.
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint16_t)),
                     data.indices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<void*>(offsetof(MeshVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
        glBindVertexArray(0);
        m.indexCount = static_cast<GLsizei>(data.indices.size());
    }
}

// Gives the GL name to draw with: white for null, the existing copy if it is up to date, otherwise
// a refreshed or new copy. Copying changes the texture bound to the active unit, so the caller has
// to bind the result itself, after this call.
GLuint GlRenderer::Impl::TextureOf(const Texture* texture) {
    if (!texture) return white;
    // Taken before pixels(), which runs the source again. If that run changes something, the
    // revision stored with the copy is already old, and the next draw copies once more.
    const uint32_t revision = texture->revision();
    if (const uint32_t handle = texture->deviceHandle(id)) {
        if (texture->deviceRevision() == revision) return handle;
        // Pixels made on demand changed (glyphs drawn for the first time): copy them again.
        glBindTexture(GL_TEXTURE_2D, handle);
        // Rows are packed without padding. At the default alignment of 4, an R8 texture 5 wide
        // would be read as if its rows were 8 bytes long.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // Overwrites the existing storage, which works because a Texture's size and format are
        // fixed when it is constructed.
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, texture->width(), texture->height(),
                        texture->format() == Texture::Format::R8 ? GL_RED : GL_RGBA, GL_UNSIGNED_BYTE,
                        texture->pixels().data());
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        texture->SetDeviceHandle(handle, id, revision);
        return handle;
    }
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (texture->format() == Texture::Format::R8) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, texture->width(), texture->height(), 0, GL_RED,
                     GL_UNSIGNED_BYTE, texture->pixels().data());
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width(), texture->height(), 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, texture->pixels().data());
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    texture->SetDeviceHandle(name, id, revision);
    // Remembered here as well as in the texture, so that Release can delete the copies of textures
    // that are still alive.
    uploads.insert(name);
    return name;
}

// Empties the list that dying textures have filled since the last frame. Only names still in
// uploads are deleted, so a name that appears twice is freed once.
void GlRenderer::Impl::DeleteReleasedTextures() {
    auto& released = Texture::ReleasedHandles(id);
    for (uint32_t handle : released) {
        const GLuint name = handle;
        if (uploads.erase(name)) glDeleteTextures(1, &name);
    }
    released.clear();
}

// Covers the bound target with the background, colour and alpha, and sets its depth to the
// far plane as a clear would: one pass over the pixels instead of a clear and a pass.
void GlRenderer::Impl::DrawBackground(const Color& color) {
    // GL writes depth only while the depth test is on, so the test is enabled and set to pass
    // everywhere instead of being switched off.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_ALWAYS);
    glDepthMask(GL_TRUE);
    // Maps whatever depth the triangle has to 1, the far plane; with the normal range its z of 0
    // would be stored as 0.5.
    glDepthRangef(1.0f, 1.0f);
    glDisable(GL_BLEND);
    glUseProgram(backgroundProgram);
    glUniform4f(bColor, color.r, color.g, color.b, color.a);
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    // Without this, the meshes drawn next would all land at depth 1 as well.
    glDepthRangef(0.0f, 1.0f);
}

// Draws the pass's range of frame.draws in the order CollectWorldDraws gave it. The caller has
// bound the frame buffer, set the viewport and prepared colour and depth.
void GlRenderer::Impl::DrawPass(const RenderFrame& frame, const CameraPass& pass) {
    glEnable(GL_DEPTH_TEST);
    // Equal depth passes, so a further material slot of the same mesh can draw over the one before
    // it.
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    glUseProgram(meshProgram);
    glUniformMatrix4fv(mViewProjection, 1, GL_FALSE, glm::value_ptr(pass.viewProjection));
    glUniform3f(mLightDirection, pass.lightDirection.x, pass.lightDirection.y, pass.lightDirection.z);
    glUniform3f(mLightColor, pass.lightColor.r, pass.lightColor.g, pass.lightColor.b);
    glUniform3f(mAmbient, pass.ambient.r, pass.ambient.g, pass.ambient.b);
    glUniform1i(mTexture, 0);
    glActiveTexture(GL_TEXTURE0);
    for (size_t i = pass.firstDraw; i < pass.firstDraw + pass.drawCount; ++i) {
        const MeshDraw& d = frame.draws[i];
        if (d.transparent) {
            glEnable(GL_BLEND);
            // Alpha has its own factors so that the target gathers coverage: over transparent
            // black, a colour with alpha 0.5 leaves half the colour and alpha 0.5, that is, colour
            // already multiplied by alpha. DrawStylizedPass relies on this when it blends the
            // target over the window.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            // See-through draws are tested against the opaque ones but write no depth, so they
            // cannot cut away what is drawn after them.
            glDepthMask(GL_FALSE);
        } else {
            glDisable(GL_BLEND);
            glDepthMask(GL_TRUE);
        }
        glUniformMatrix4fv(mModel, 1, GL_FALSE, glm::value_ptr(d.model));
        glUniform4f(mUvRect, d.uvRect.x, d.uvRect.y, d.uvRect.z, d.uvRect.w);
        glUniform4f(mColor, d.color.r, d.color.g, d.color.b, d.color.a);
        glUniform1f(mTextured, d.texture ? 1.0f : 0.0f);
        glUniform1f(mLit, d.lit ? 1.0f : 0.0f);
        // The name is settled before the bind, so an upload inside TextureOf does not leave the
        // wrong texture bound.
        glBindTexture(GL_TEXTURE_2D, TextureOf(d.texture));
        const GpuMesh& m = meshes[static_cast<size_t>(d.mesh)];
        glBindVertexArray(m.vao);
        glDrawElements(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_SHORT, nullptr);
    }
    // glClear obeys the depth mask, and a last see-through draw would leave it off.
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

// Packs the quads into one vertex buffer and draws them in list order without a depth test, so
// later quads cover earlier ones.
void GlRenderer::Impl::DrawUi(const RenderFrame& frame, RenderStats& counted) {
    if (frame.ui.empty()) return;
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(uiProgram);
    glUniform2f(uScreen, static_cast<float>(frame.screen.x), static_cast<float>(frame.screen.y));
    glUniform1i(uTexture, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo);

    uiVertices.clear();
    const glm::vec2 screen(frame.screen);
    for (const UiQuad& q : frame.ui) {
        // A picture or a shade over the whole window is a full-screen pass of its own.
        if (q.min.x <= 0.0f && q.min.y <= 0.0f && q.max.x >= screen.x && q.max.y >= screen.y)
            ++counted.fullScreenPasses;
        const Color& c = q.color;
        // Two triangles over the corners: bottom left, bottom right, top right, then bottom left,
        // top right, top left.
        const UiVertex v[6] = {
            {q.min.x, q.min.y, q.uvRect.x, q.uvRect.y, c.r, c.g, c.b, c.a},
            {q.max.x, q.min.y, q.uvRect.z, q.uvRect.y, c.r, c.g, c.b, c.a},
            {q.max.x, q.max.y, q.uvRect.z, q.uvRect.w, c.r, c.g, c.b, c.a},
            {q.min.x, q.min.y, q.uvRect.x, q.uvRect.y, c.r, c.g, c.b, c.a},
            {q.max.x, q.max.y, q.uvRect.z, q.uvRect.w, c.r, c.g, c.b, c.a},
            {q.min.x, q.max.y, q.uvRect.x, q.uvRect.w, c.r, c.g, c.b, c.a},
        };
        uiVertices.insert(uiVertices.end(), v, v + 6);
    }
    const size_t bytes = uiVertices.size() * sizeof(UiVertex);
    // Reserves twice the need, so a slowly growing interface does not get new storage on each
    // frame: 100 quads are 600 vertices of 32 bytes, 19200 bytes, and reserve 38400.
    if (bytes > uiCapacity) {
        uiCapacity = bytes * 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(uiCapacity), nullptr, GL_DYNAMIC_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), uiVertices.data());

    // One draw per run of quads that share a texture and mode.
    size_t start = 0;
    // Only neighbours are joined, because regrouping would change which quad lies on top. Textures
    // A, A, B, A make three draws, starting at quads 0, 2 and 3.
    while (start < frame.ui.size()) {
        const UiQuad& first = frame.ui[start];
        size_t end = start + 1;
        while (end < frame.ui.size() && frame.ui[end].texture == first.texture &&
               frame.ui[end].glyph == first.glyph)
            ++end;
        glBindTexture(GL_TEXTURE_2D, TextureOf(first.texture));
        glUniform1i(uMode, first.texture ? (first.glyph ? 2 : 1) : 0);
        // Each quad has six vertices, so a run of two quads from quad 3 on starts at vertex 18 and
        // has 12.
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(start * 6), static_cast<GLsizei>((end - start) * 6));
        start = end;
    }
    glBindVertexArray(0);
}

std::string GlRenderer::description() const {
    // glGetString can return null, and building a std::string from that would be undefined, hence
    // the question marks.
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return std::string(renderer ? renderer : "?") + ", " + (version ? version : "?");
}

GlRenderer::GlRenderer() : impl_(std::make_unique<Impl>()) {}

GlRenderer::~GlRenderer() = default;

// Needs a current GL context. Returns null with `error` set if the interface's program does not
// link.
std::unique_ptr<GlRenderer> GlRenderer::Create(std::string& error) {
    std::unique_ptr<GlRenderer> renderer(new GlRenderer());
    if (!renderer->impl_->Init(error)) return nullptr;
    return renderer;
}

// A pixelating or dithering camera draws into its own target at its pixel size, which is then
// drawn over the frame through the stylize program (scaled up without filtering, dithered to
// the palette). Its depth stays in its own target. The caller has made the target complete.
void GlRenderer::Impl::DrawStylizedPass(const RenderFrame& frame, const CameraPass& pass, Target& target,
                                        GLuint framebuffer, glm::ivec2 screen, RenderStats& counted) {
    // A target the size of the window costs as much as the window itself and is counted with it.
    int& targetPasses = pass.target == screen ? counted.fullScreenPasses : counted.gridPasses;
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glViewport(0, 0, pass.target.x, pass.target.y);
    if (pass.clear) {
        DrawBackground(pass.background);
    } else {
        // Composited over the cameras before: what it does not draw stays see-through.
        glDepthMask(GL_TRUE);
        // Transparent black is the neutral start for the premultiplied result that DrawPass
        // gathers; any other colour would show through at the edges of see-through draws.
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    ++targetPasses;
    DrawPass(frame, pass);

    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, screen.x, screen.y);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    if (pass.clear) {
        glDisable(GL_BLEND);
    } else {
        glEnable(GL_BLEND);
        // The target's colour has already been multiplied by its alpha, so it is added whole;
        // GL_SRC_ALPHA here would darken it a second time.
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
    glUseProgram(stylizeProgram);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, target.color);
    glUniform1i(sScene, 0);
    glUniform2f(sTargetSize, static_cast<float>(pass.target.x), static_cast<float>(pass.target.y));
    // A target 160 wide that shows 159.5 pixels gives 0.996875, so the last part of a pixel is
    // never sampled.
    glUniform2f(sShownShare, pass.shown.x / static_cast<float>(pass.target.x),
                pass.shown.y / static_cast<float>(pass.target.y));
    glUniform1i(sDither, pass.dither ? 1 : 0);
    // The shader wants the power of two: 8 gives 3, 4 gives 2 and 2 gives 1.
    glUniform1i(sDitherBits, pass.ditherSize >= 8 ? 3 : pass.ditherSize >= 4 ? 2 : 1);
    glUniform1f(sSpread, pass.ditherSpread);
    glUniform1i(sPaletteSize, pass.paletteSize);
    // Uploads all 32 entries each time; the shader stops at uPaletteSize, so the unused zeros are
    // never matched.
    glUniform4fv(sPalette, CameraPass::MAX_PALETTE, glm::value_ptr(pass.palette[0]));
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++counted.fullScreenPasses;
    glDepthMask(GL_TRUE);
}

// As few passes over the whole window as give the picture: the first camera covers it with
// its background (which also resets the depth) or with its stylized picture, both with
// blending off, so the window is cleared only under a frame that no camera covers; a camera
// after the first clears the window's depth only when one before it wrote there (a stylized
// camera keeps its depth in its own target).
void GlRenderer::Impl::DrawFrame(const RenderFrame& frame, GLuint framebuffer, glm::ivec2 screen,
                                 RenderStats& counted) {
    counted = RenderStats{};
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, screen.x, screen.y);
    bool colourSet = false;  // every pixel of the window has this frame's colour
    // Starts false because the window's depth is unknown at the start of a frame. A plain camera
    // that follows only stylized ones therefore still clears it.
    bool depthClean = false;
    // The depth mask has to be on, or glClear would leave the depth as it was.
    const auto clearWindow = [&](GLbitfield buffers) {
        glDepthMask(GL_TRUE);
        glClearColor(frame.clearColor.r, frame.clearColor.g, frame.clearColor.b, 1.0f);
        glClear(buffers);
        ++counted.fullScreenPasses;
        colourSet = true;
        if (buffers & GL_DEPTH_BUFFER_BIT) depthClean = true;
    };

    // Only grows, so a frame with fewer cameras does not throw targets away. Target holds plain
    // names, which the vector can move without freeing anything.
    if (passTargets.size() < frame.passes.size()) passTargets.resize(frame.passes.size());
    for (size_t i = 0; i < frame.passes.size(); ++i) {
        const CameraPass& pass = frame.passes[i];
        const bool covers = pass.clear;
        if (pass.pixelate || pass.dither) {
            // An undrawable target skips its camera without setting colourSet, so a later camera
            // or the clear at the end still fills the window.
            if (!passTargets[i].Ensure(pass.target, GL_NEAREST, "stylized camera's target")) continue;
            // Colour is enough here, since the stylized picture is laid over the window with the
            // depth test off.
            if (!covers && !colourSet) clearWindow(GL_COLOR_BUFFER_BIT);
            DrawStylizedPass(frame, pass, passTargets[i], framebuffer, screen, counted);
            colourSet = true;
        } else {
            if (covers) {
                // Sets colour and depth in one pass. Two plain cameras thus cost two full passes:
                // this one, and the depth clear before the second.
                DrawBackground(pass.background);
                ++counted.fullScreenPasses;
                colourSet = true;
            } else if (!colourSet) {
                clearWindow(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            } else if (!depthClean) {
                glDepthMask(GL_TRUE);
                glClear(GL_DEPTH_BUFFER_BIT);
                ++counted.fullScreenPasses;
            }
            DrawPass(frame, pass);
            // The meshes have written depth, so the next plain camera that does not cover the
            // window must clear it.
            depthClean = false;
        }
    }
    if (!colourSet) clearWindow(GL_COLOR_BUFFER_BIT);
    DrawUi(frame, counted);
}

// The frame goes straight to the window: a camera without post-effect draws there, a
// stylized one draws its small target and scales it up there in one pass. The frame is kept
// (its lists, not its pixels), so that ReadPixels can draw it once more where it can read it.
void GlRenderer::Render(const RenderFrame& frame) {
    Impl& r = *impl_;
    // Comes before any drawing, so the memory of dead textures is given back before new copies are
    // made.
    r.DeleteReleasedTextures();

    // A window without area counts as 1 x 1, which keeps the target sizes valid and the interface
    // shader from dividing by zero.
    const glm::ivec2 screen = glm::max(frame.screen, glm::ivec2(1));
    if (screen.x > r.maxFrameSize || screen.y > r.maxFrameSize) {
        // Reported once per size and not on each frame; a different refused size is reported
        // again.
        if (r.refusedSize != screen) {
            r.refusedSize = screen;
            Log::Error("GlRenderer.Render(): the frame buffer of " + std::to_string(screen.x) + " x " +
                       std::to_string(screen.y) + " pixels is incomplete (larger than the GPU's " +
                       std::to_string(r.maxFrameSize) + "), so it is not drawn");
        }
        // Makes a read after a refused frame fail instead of returning an older picture.
        r.lastSize = {0, 0};
        r.stats = RenderStats{};
        return;
    }
    // Read before drawing, so the first frame with content links only what it needs and the extra
    // linking starts with the frame after it.
    const bool shownBefore = r.drawnContent;
    r.NeedProgramsFor(frame);
    r.DrawFrame(frame, 0, screen, r.stats);
    r.drawnContent = r.drawnContent || !frame.passes.empty() || !frame.ui.empty();
    if (shownBefore) r.LinkOneMoreProgram();
    r.ThrottleToOneFrameInFlight();
    // The copy holds bare pointers to textures, so those must still be alive when ReadPixels or
    // ReadScenePixels draws it again.
    r.lastFrame = frame;
    r.lastSize = screen;
}

RenderStats GlRenderer::LastFrameStats() const {
    return impl_->stats;
}

bool GlRenderer::hasDrawnContent() const {
    return impl_->drawnContent;
}

bool GlRenderer::ReadPixels(std::vector<uint8_t>& rgbaTopDown, glm::ivec2& size, std::string& error) {
    return ReadFrame(impl_->lastFrame, rgbaTopDown, size, error);
}

bool GlRenderer::ReadScenePixels(std::vector<uint8_t>& rgbaTopDown, glm::ivec2& size, std::string& error) {
    // Works on a copy, so a later ReadPixels still has the interface.
    RenderFrame scene = impl_->lastFrame;
    scene.ui.clear();
    return ReadFrame(scene, rgbaTopDown, size, error);
}

// Draws the given frame into frameTarget at the size last shown and returns its rows from the top.
// On false, `error` is set and rgbaTopDown is untouched.
bool GlRenderer::ReadFrame(const RenderFrame& frame, std::vector<uint8_t>& rgbaTopDown, glm::ivec2& size,
                           std::string& error) {
    Impl& r = *impl_;
    if (r.lastSize.x <= 0) {
        error = "nothing has been rendered yet";
        return false;
    }
    // The window's pixels are gone once shown: the same passes again, into a frame buffer.
    if (!r.frameTarget.Ensure(r.lastSize, GL_NEAREST, "frame buffer")) {
        error = "the frame buffer for reading the frame is incomplete";
        return false;
    }
    // Counted apart, so that LastFrameStats keeps the figures of the window's frame.
    RenderStats again;
    r.DrawFrame(frame, r.frameTarget.framebuffer, r.lastSize, again);
    size = r.lastSize;
    std::vector<uint8_t> bottomUp(static_cast<size_t>(size.x) * size.y * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, r.frameTarget.framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // GL keeps an error until it is asked for, so this can also report one raised by an earlier
    // call.
    if (const GLenum e = glGetError(); e != GL_NO_ERROR) {
        error = "reading the frame failed (GL error " + std::to_string(e) + ")";
        return false;
    }
    rgbaTopDown.resize(bottomUp.size());
    const size_t row = static_cast<size_t>(size.x) * 4;
    // GL hands the rows over from the bottom: with a height of 3, row 0 goes to row 2 and row 1
    // stays.
    for (int y = 0; y < size.y; ++y) {
        std::copy_n(&bottomUp[static_cast<size_t>(y) * row], row,
                    &rgbaTopDown[static_cast<size_t>(size.y - 1 - y) * row]);
    }
    return true;
}

}  // namespace engine
