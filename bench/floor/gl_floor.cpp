// The floor of a window's start and frame: the least a program does to show a picture with
// SDL2 and GL ES 3 as the game does (the same window and context attributes): one window,
// one program, one 256x256 texture, one full-window textured quad, swapped. It prints the
// line `yandrel --stats` prints, counted from YANDREL_LAUNCH_TIME (bench-launch) when given,
// so that `make bench` reads both alike:
//   stats: first screen after 78.0 ms; 299 frames after it: mean 1.9 ms, ...; peak memory 96.5 MB
//   bench-gl-floor [--frames N] [--size WxH]
#include <GLES3/gl3.h>
#include <SDL.h>
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// The same clock that bench-launch reads before exec, so times from the two processes can be
// subtracted. Setting the wall clock does not move it.
long long MonotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// Initialised before main runs. It serves as the origin when no launch time is given, and as the
// latest launch time that Origin() accepts.
const long long kStaticInit = MonotonicNs();

// A launch time counts only when it is positive and not later than kStaticInit. An unset variable,
// text that atoll reads as 0, or a later moment all fall back to kStaticInit.
long long Origin() {
    const char* value = std::getenv("YANDREL_LAUNCH_TIME");
    const long long launch = value ? std::atoll(value) : 0;
    return launch > 0 && launch <= kStaticInit ? launch : kStaticInit;
}

double Ms(long long from, long long to) {
    return static_cast<double>(to - from) / 1e6;
}

// The compile status is not read here: a program with a shader that failed to compile does not
// link, and main checks the link.
GLuint Compile(GLenum kind, const char* source) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

// Corners are already clip-space positions, so no matrix is needed; (-1, 1) becomes uv (0, 1).
const char* kVertex = R"(#version 300 es
layout(location = 0) in vec2 corner;
out vec2 uv;
void main() { uv = corner * 0.5 + 0.5; gl_Position = vec4(corner, 0.0, 1.0); }
)";

// GLSL ES gives fragment shaders no default precision for floats, so the precision line is
// required.
const char* kFragment = R"(#version 300 es
precision mediump float;
in vec2 uv;
uniform sampler2D picture;
out vec4 colour;
void main() { colour = texture(picture, uv); }
)";

}  // namespace

int main(int argc, char** argv) {
    int frames = 300;
    int width = 1280;
    int height = 720;
    // Options come as name and value pairs. A last name without a value is ignored, and an unknown
    // name is skipped together with its value.
    for (int i = 1; i + 1 < argc; i += 2) {
        // At least one frame is drawn, so there is always a first-screen time; atoi turns a
        // non-number into 0, which becomes 1.
        if (std::strcmp(argv[i], "--frames") == 0) frames = std::max(1, std::atoi(argv[i + 1]));
        // sscanf stores only what it matches: "640x" changes the width and keeps the height.
        if (std::strcmp(argv[i], "--size") == 0) std::sscanf(argv[i + 1], "%dx%d", &width, &height);
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "bench-gl-floor: %s\n", SDL_GetError());
        return 1;
    }
    // These attributes must be set before the window is created, since SDL uses them to choose its
    // pixel format and context.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    // A failed window leaves the context null as well, so one check covers both failures.
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) {
        std::fprintf(stderr, "bench-gl-floor: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_MakeCurrent(window, context);
    // With interval 0 the swap does not wait for the display's refresh, so the frame time shows
    // work and not waiting.
    SDL_GL_SetSwapInterval(0);

    const GLuint program = glCreateProgram();
    glAttachShader(program, Compile(GL_VERTEX_SHADER, kVertex));
    glAttachShader(program, Compile(GL_FRAGMENT_SHADER, kFragment));
    glLinkProgram(program);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) {
        std::fprintf(stderr, "bench-gl-floor: the program did not link\n");
        return 1;
    }
    glUseProgram(program);

    std::vector<unsigned char> texels(256 * 256 * 4);
    for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 256; ++x) {
            // Red follows x, green follows y, and blue alternates in 32-texel squares: (40, 10)
            // has 1 + 0 = 1, odd, so 200.
            unsigned char* texel = &texels[(y * 256 + x) * 4];
            texel[0] = static_cast<unsigned char>(x);
            texel[1] = static_cast<unsigned char>(y);
            texel[2] = ((x / 32 + y / 32) % 2) ? 200 : 60;
            texel[3] = 255;
        }
    }
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 256, 256, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    // The default minifying filter needs mipmaps. Only level 0 is uploaded, so without this line
    // the texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);

    // Strip order: bottom left, bottom right, top left, top right, giving two triangles that share
    // a diagonal.
    const float corners[] = {-1, -1, 1, -1, -1, 1, 1, 1};
    GLuint vao = 0;
    GLuint buffer = 0;
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    // Index 0 matches layout(location = 0) in kVertex.
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);

    const long long origin = Origin();
    double firstFrameMs = 0.0;
    std::vector<double> frameMs;
    // Reserved ahead so that push_back allocates nothing between the measured frames.
    frameMs.reserve(static_cast<size_t>(frames));
    for (int frame = 0; frame < frames; ++frame) {
        const long long start = MonotonicNs();
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
        }
        int drawableWidth = width;
        int drawableHeight = height;
        // On a high-DPI display the drawable can have more pixels than the window's size, and the
        // window is resizable, so this is asked every frame.
        SDL_GL_GetDrawableSize(window, &drawableWidth, &drawableHeight);
        glViewport(0, 0, drawableWidth, drawableHeight);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        SDL_GL_SwapWindow(window);
        // The whole frame, drawn: the game keeps one frame in flight, so its frame time holds
        // the driver's work too.
        glFinish();
        const long long end = MonotonicNs();
        // The first frame is counted from the origin and so includes all the setup above. It stays
        // out of the list, which is empty when only one frame is asked for.
        if (frame == 0) {
            firstFrameMs = Ms(origin, end);
        } else {
            frameMs.push_back(Ms(start, end));
        }
    }

    std::vector<double> sorted = frameMs;
    std::sort(sorted.begin(), sorted.end());
    double sum = 0.0;
    for (double ms : sorted) sum += ms;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("stats: first screen after %.1f ms; %zu frames after it", firstFrameMs, sorted.size());
    if (!sorted.empty()) {
        // Nearest rank: 95 percent of the count, rounded up, less one for the index. 299 samples
        // give (28405 + 99) / 100 - 1 = 284; a single sample gives 0.
        const size_t p95 = std::min(sorted.size() - 1, (sorted.size() * 95 + 99) / 100 - 1);
        std::printf(": mean %.3f ms, p95 %.3f ms, worst %.3f ms", sum / static_cast<double>(sorted.size()),
                    sorted[p95], sorted.back());
    }
    // ru_maxrss is in kilobytes on Linux, hence the division by 1024.
    std::printf("; peak memory %.1f MB\n", static_cast<double>(usage.ru_maxrss) / 1024.0);

    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
