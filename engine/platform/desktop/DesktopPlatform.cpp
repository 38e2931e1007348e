#include "engine/platform/desktop/DesktopPlatform.h"

#include <SDL2/SDL.h>

#include <stb/stb_image_write.h>
#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/openal/OpenAlAudioDevice.h"
#include "engine/opener/UrlOpener.h"
#include "engine/render/gl/GlRenderer.h"

namespace engine {
namespace {

// Longest frame a real-time run lets the game see (after a stall or a breakpoint).
constexpr double kMaxFrameDelta = 0.1;

Key KeyFromSdl(SDL_Keycode k) {
    switch (k) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return Key::Escape;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Return;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT:
            return Key::Shift;
        case SDLK_F2:
            return Key::F2;
        default:
            break;
    }
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Num0) + (k - SDLK_0));
    return Key::Unknown;
}

// SDL stamps events in milliseconds since it started; a press is timed by when it happened,
// not by the frame that picks it up. A scripted run leaves its own taps on the frame clock.
double EventTime(Uint32 timestamp) {
    return static_cast<double>(timestamp) / 1000.0;
}

// The game numbers buttons left 0, right 1, middle 2, unlike SDL, where middle comes before right.
// Other buttons give -1 and are ignored by PumpEvents.
int ButtonFromSdl(Uint8 b) {
    switch (b) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

Key KeyFromControllerButton(Uint8 b) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return Key::PadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return Key::PadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return Key::PadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return Key::PadRight;
        case SDL_CONTROLLER_BUTTON_A:
            return Key::PadA;
        case SDL_CONTROLLER_BUTTON_B:
            return Key::PadB;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return Key::PadLeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return Key::PadRightShoulder;
        default:
            return Key::Unknown;
    }
}

// The left stick reads as the d-pad once pushed past half way; each of its four directions
// goes down and up like a button.
constexpr Sint16 kStickPressed = 16384;

class DesktopPlatform : public Platform {
public:
    DesktopPlatform(SDL_Window* window, SDL_GLContext context, std::unique_ptr<GlRenderer> renderer,
                    const WindowOptions& options)
        : window_(window), context_(context), renderer_(std::move(renderer)), options_(options) {
        // The requested device kind counts only when it was forced; otherwise this backend reports
        // a desktop.
        device_ = options.deviceForced ? options.device : DeviceKind::Desktop;
        last_ = SDL_GetPerformanceCounter();
    }

    ~DesktopPlatform() override {
        // The renderer deletes its GL objects, which must be this context's and no other window's.
        SDL_GL_MakeCurrent(window_, context_);
        renderer_.reset();
        SDL_GL_DeleteContext(context_);
        SDL_DestroyWindow(window_);
        for (SDL_GameController* pad : pads_) SDL_GameControllerClose(pad);
        if (padsOpen_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }

    // Controllers are optional: without the subsystem the keyboard and mouse play as before.
    void OpenControllers() {
        padsOpen_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
        if (!padsOpen_) Log::Info(std::string("No game controllers: ") + SDL_GetError());
    }

    const char* BackendName() const override { return "desktop"; }
    PlatformKind Kind() const override { return PlatformKind::Desktop; }
    DeviceKind Device() const override { return device_; }
    glm::ivec2 ScreenSize() const override {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window_, &w, &h);
        return {std::max(w, 1), std::max(h, 1)};
    }
    RenderDevice* Renderer() override { return renderer_.get(); }
    // The window's size in screen units; with a high-density display the drawable grows with it.
    bool SetScreenSize(glm::ivec2 size) override {
        SDL_SetWindowSize(window_, size.x, size.y);
        return true;
    }
    bool WantsSoundOutput() const override { return true; }
    std::unique_ptr<AudioDevice> OpenSoundOutput(std::string& note) override {
        return CreateOpenAlAudioDevice(true, note);
    }

    bool PumpEvents() override {
        SDL_Event e;
        bool open = true;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
                case SDL_QUIT:
                    open = false;
                    break;
                case SDL_MOUSEMOTION:
                    if (e.motion.which == SDL_TOUCH_MOUSEID) break;  // a touch, reported as a finger
                    Input::QueueMouseMove(WindowToScreen(e.motion.x, e.motion.y));
                    break;
                case SDL_MOUSEBUTTONDOWN:
                case SDL_MOUSEBUTTONUP: {
                    if (e.button.which == SDL_TOUCH_MOUSEID) break;
                    const int button = ButtonFromSdl(e.button.button);
                    if (button >= 0) {
                        Input::QueueMouseButton(button, e.type == SDL_MOUSEBUTTONDOWN,
                                                WindowToScreen(e.button.x, e.button.y),
                                                EventTime(e.button.timestamp));
                    }
                    break;
                }
                case SDL_MOUSEWHEEL:
                    if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
                    Input::QueueWheel(static_cast<float>(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y));
                    break;
                case SDL_FINGERDOWN:
                case SDL_FINGERMOTION:
                case SDL_FINGERUP: {
                    if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;  // a mouse, reported as a mouse
                    const glm::ivec2 size = ScreenSize();
                    const glm::vec2 p{e.tfinger.x * size.x, (1.0f - e.tfinger.y) * size.y};
                    const int id = static_cast<int>(e.tfinger.fingerId);
                    if (e.type == SDL_FINGERDOWN) {
                        Input::QueueTouchBegin(id, p, EventTime(e.tfinger.timestamp));
                    } else if (e.type == SDL_FINGERMOTION) {
                        Input::QueueTouchMove(id, p);
                    } else {
                        Input::QueueTouchEnd(id, p, false, EventTime(e.tfinger.timestamp));
                    }
                    break;
                }
                case SDL_TEXTINPUT:
                    if (TextEntryActive()) typed_ += e.text.text;
                    break;
                case SDL_KEYDOWN:
                case SDL_KEYUP: {
                    // Ctrl+V pastes into the text field (Cmd+V on a Mac).
                    if (TextEntryActive() && e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_v &&
                        (e.key.keysym.mod & (KMOD_CTRL | KMOD_GUI))) {
                        if (char* pasted = SDL_GetClipboardText()) {
                            typed_ += pasted;
                            SDL_free(pasted);
                        }
                        break;
                    }
                    if (e.key.repeat) break;
                    const Key key = KeyFromSdl(e.key.keysym.sym);
                    if (key != Key::Unknown) Input::QueueKey(key, e.type == SDL_KEYDOWN);
                    break;
                }
                case SDL_CONTROLLERDEVICEADDED:
                    if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) pads_.push_back(pad);
                    break;
                case SDL_CONTROLLERDEVICEREMOVED:
                    for (auto it = pads_.begin(); it != pads_.end(); ++it) {
                        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(*it)) == e.cdevice.which) {
                            SDL_GameControllerClose(*it);
                            pads_.erase(it);
                            break;
                        }
                    }
                    break;
                case SDL_CONTROLLERBUTTONDOWN:
                case SDL_CONTROLLERBUTTONUP: {
                    const Key key = KeyFromControllerButton(e.cbutton.button);
                    if (key != Key::Unknown) Input::QueueKey(key, e.type == SDL_CONTROLLERBUTTONDOWN);
                    break;
                }
                case SDL_CONTROLLERAXISMOTION:
                    StickMoved(e.caxis.axis, e.caxis.value);
                    break;
                case SDL_WINDOWEVENT:
                    WindowEvent(e.window);
                    break;
                default:
                    break;
            }
        }
        return open;
    }

    void StickMoved(Uint8 axis, Sint16 value) {
        if (axis != SDL_CONTROLLER_AXIS_LEFTX && axis != SDL_CONTROLLER_AXIS_LEFTY) return;
        const bool x = axis == SDL_CONTROLLER_AXIS_LEFTX;
        // SDL's y grows downwards.
        const Key negative = x ? Key::PadLeft : Key::PadUp;
        const Key positive = x ? Key::PadRight : Key::PadDown;
        const int now = value <= -kStickPressed ? -1 : value >= kStickPressed ? 1 : 0;
        int& was = x ? stickX_ : stickY_;
        if (now == was) return;
        if (was != 0) Input::QueueKey(was < 0 ? negative : positive, false);
        if (now != 0) Input::QueueKey(now < 0 ? negative : positive, true);
        was = now;
    }

    // Call it once per frame, since each call restarts the measurement. A run with a fixed frame
    // time gets that value whatever the clock says.
    double FrameDelta() override {
        const Uint64 now = SDL_GetPerformanceCounter();
        const double elapsed =
            static_cast<double>(now - last_) / static_cast<double>(SDL_GetPerformanceFrequency());
        last_ = now;
        if (options_.fixedFrameTime) return options_.frameTime;
        // The time since construction covers start-up work rather than a frame, so the first frame
        // gets the nominal length instead.
        if (first_) {
            first_ = false;
            return options_.frameTime;
        }
        // A stall of 3 seconds is reported as 0.1, so the game falls behind the wall clock instead
        // of making one huge step.
        return std::clamp(elapsed, 0.0, kMaxFrameDelta);
    }

    void Present() override {
        if (renderer_->hasDrawnContent()) SDL_GL_SwapWindow(window_);
    }

    bool Screenshot(const std::string& path, std::string& error) override {
        std::vector<uint8_t> pixels;
        glm::ivec2 size;
        // ReadPixels fills in `error` itself when it fails. The buffer is then written as four
        // bytes per pixel, with rows of size.x * 4 bytes.
        if (!renderer_->ReadPixels(pixels, size, error)) return false;
        if (!stbi_write_png(path.c_str(), size.x, size.y, 4, pixels.data(), size.x * 4)) {
            error = "cannot write " + path;
            return false;
        }
        Log::Info("Screenshot " + path + " (" + std::to_string(size.x) + "x" + std::to_string(size.y) + ")");
        return true;
    }

    // The system's opener gets the address as its one argument of a spawned process, never
    // through a shell (Application::OpenUrl lets only plain http and https addresses by).
    bool SetClipboardText(const std::string& text) override {
        if (SDL_SetClipboardText(text.c_str()) == 0) return true;
        Log::Error(std::string("DesktopPlatform.SetClipboardText(): ") + SDL_GetError());
        return false;
    }
    std::string ClipboardText() const override {
        char* text = SDL_GetClipboardText();
        std::string copy = text ? text : "";
        SDL_free(text);
        return copy;
    }
    void BeginTextEntry(const TextFieldPlace& place) override {
        Platform::BeginTextEntry(place);
        SDL_Rect rect{static_cast<int>(place.position.x), static_cast<int>(place.position.y),
                      static_cast<int>(place.size.x), static_cast<int>(place.size.y)};
        SDL_SetTextInputRect(&rect);
        SDL_StartTextInput();
    }
    void EndTextEntry() override {
        Platform::EndTextEntry();
        SDL_StopTextInput();
    }

    void OpenUrl(const std::string& url) override {
        std::string error;
        if (!urlOpener_.Spawn("xdg-open", url, error)) Log::Error("DesktopPlatform.OpenUrl(): " + error);
    }

private:
    // Converts a mouse position from window units with a top-left origin to drawable pixels with a
    // bottom-left origin. The half unit aims at the middle of the window unit: in a 1280x720
    // window with a 2560x1440 drawable, (0, 0) becomes (1, 1439) and (0, 719) becomes (1, 1).
    glm::vec2 WindowToScreen(int x, int y) const {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(window_, &ww, &wh);
        const glm::ivec2 size = ScreenSize();
        // A window that reports no size falls back to a scale of 1 instead of dividing by zero.
        const float sx = ww > 0 ? static_cast<float>(size.x) / ww : 1.0f;
        const float sy = wh > 0 ? static_cast<float>(size.y) / wh : 1.0f;
        return {(static_cast<float>(x) + 0.5f) * sx, (static_cast<float>(wh - y) - 0.5f) * sy};
    }

    // Focus changes are passed on as they come, while pause goes through paused_, so that each
    // pause is reported once and a resume only follows a pause.
    void WindowEvent(const SDL_WindowEvent& w) {
        switch (w.event) {
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                ReportFocus(true);
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                ReportFocus(false);
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
                if (!paused_) {
                    paused_ = true;
                    ReportPause(true);
                }
                break;
            case SDL_WINDOWEVENT_RESTORED:
            // A window also sends this event when it first appears; the paused_ check keeps that
            // from being reported as a resume.
            case SDL_WINDOWEVENT_SHOWN:
                if (paused_) {
                    paused_ = false;
                    ReportPause(false);
                }
                break;
            default:
                break;
        }
    }

    SDL_Window* window_;
    SDL_GLContext context_;
    std::unique_ptr<GlRenderer> renderer_;
    WindowOptions options_;
    DeviceKind device_ = DeviceKind::Desktop;
    Uint64 last_ = 0;
    bool first_ = true;
    bool paused_ = false;
    UrlOpener urlOpener_;
    std::vector<SDL_GameController*> pads_;
    bool padsOpen_ = false;
    int stickX_ = 0;
    int stickY_ = 0;
};

// A variable that is set but empty counts as not set.
bool IsSet(const char* variable) {
    const char* value = std::getenv(variable);
    return value && *value;
}

// The video drivers of the displays that the environment names, in SDL's own order. Left to
// itself SDL ends its search with the offscreen driver, so a player without a display would
// get a window nobody sees; the game goes headless instead and says so. A driver named in
// SDL_VIDEODRIVER (offscreen for screenshots, kmsdrm on a console) is used as it is.
struct Displays {
    std::string drivers;  // for SDL_HINT_VIDEODRIVER
    std::string names;    // for messages: "DISPLAY=:0"
};

// Builds both lists in step. With DISPLAY=:0 and WAYLAND_DISPLAY=wayland-0, drivers is
// "x11,wayland" and names is "DISPLAY=:0, WAYLAND_DISPLAY=wayland-0". With neither set both stay
// empty, which the caller treats as having no display.
Displays NamedDisplays() {
    Displays displays;
    for (const auto& [variable, driver] :
         {std::pair{"DISPLAY", "x11"}, std::pair{"WAYLAND_DISPLAY", "wayland"}}) {
        if (!IsSet(variable)) continue;
        const char* separator = displays.drivers.empty() ? "" : ",";
        displays.drivers += separator + std::string(driver);
        displays.names +=
            (displays.names.empty() ? "" : ", ") + std::string(variable) + "=" + std::getenv(variable);
    }
    return displays;
}

// SDL asks the D-Bus session bus for its input-method and screen-saver services when the
// video starts. With no session bus running (DBUS_SESSION_BUS_ADDRESS unset: a bare X server,
// a CI machine) the D-Bus library would start one for the game, spawning dbus-launch and a
// bus daemon that outlive it. For as long as SDL starts, the address names a transport that
// the library refuses at once, and SDL, refused, does not ask again in this run. The
// variable is taken away again before anything else starts a process (the URL opener).
class NoSessionBusStart {
public:
    NoSessionBusStart() : set_(!IsSet("DBUS_SESSION_BUS_ADDRESS")) {
        if (set_) setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
    }
    ~NoSessionBusStart() {
        if (set_) unsetenv("DBUS_SESSION_BUS_ADDRESS");
    }
    NoSessionBusStart(const NoSessionBusStart&) = delete;
    NoSessionBusStart& operator=(const NoSessionBusStart&) = delete;

private:
    bool set_;
};

}  // namespace

std::unique_ptr<Platform> CreateDesktopPlatform(const WindowOptions& options, std::string& error) {
    const NoSessionBusStart noSessionBusStart;
    const bool driverChosen = IsSet("SDL_VIDEODRIVER");
    const Displays displays = driverChosen ? Displays{} : NamedDisplays();
    if (!driverChosen) {
        if (displays.drivers.empty()) {
            error = "no display: neither DISPLAY nor WAYLAND_DISPLAY is set";
            return nullptr;
        }
        SDL_SetHint(SDL_HINT_VIDEODRIVER, displays.drivers.c_str());
    }
    // Touch and mouse stay apart: each reports through its own path.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("SDL video: ") + SDL_GetError();
        if (!displays.names.empty()) error += " for " + displays.names;
        return nullptr;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_Window* window = SDL_CreateWindow(
        options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, std::max(options.size.x, 1),
        std::max(options.size.y, 1), SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        error = std::string("SDL window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        error = std::string("GL ES 3.0 context: ") + SDL_GetError();
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    SDL_GL_MakeCurrent(window, context);
    // Scripted runs go as fast as they can; a person gets the display's pace.
    SDL_GL_SetSwapInterval(options.fixedFrameTime ? 0 : 1);
    auto renderer = GlRenderer::Create(error);
    if (!renderer) {
        SDL_GL_DeleteContext(context);
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    Log::Info(std::string("Desktop window: ") + SDL_GetCurrentVideoDriver() + " video, " +
              renderer->description());
    auto platform = std::make_unique<DesktopPlatform>(window, context, std::move(renderer), options);
    platform->OpenControllers();
    return platform;
}

}  // namespace engine

// The entry that the game looks up when it loads this backend as a module
// (engine/platform/DesktopBackend.cpp); the name stays unmangled for dlsym.
extern "C" __attribute__((visibility("default"))) engine::Platform* yandrel_create_desktop_platform(
    const engine::WindowOptions* options, std::string* error) {
    return engine::CreateDesktopPlatform(*options, *error).release();
}
