// What a backend (headless, desktop, web) provides to the rest of the engine: the window or
// canvas, events turned into Input, the frame clock, presenting, screenshots, and the
// app-level services (version, platform and device kind, URL opener, page scripts, quit).
#pragma once

#include <functional>
#include <glm/vec2.hpp>
#include <memory>
#include <string>

namespace engine {

class AudioDevice;
class RenderDevice;

enum class PlatformKind { Desktop, WebPage };
enum class DeviceKind { Desktop, Handheld };

const char* PlatformKindName(PlatformKind kind);
const char* DeviceKindName(DeviceKind kind);

// What the app asks of a windowed backend.
struct WindowOptions {
    glm::ivec2 size{1280, 720};
    DeviceKind device = DeviceKind::Desktop;
    bool deviceForced = false;   // --device given: use it instead of what the backend detects
    bool fixedFrameTime = false;  // scripted runs step by a fixed time in every backend
    double frameTime = 1.0 / 60.0;
    std::string title = "Yandrel";
};

// Where a backend reports that the app was paused or resumed (minimised, the page hidden) and
// that it gained or lost the focus. The app wires them to its world; an unset one drops the
// report.
struct AppEventHandlers {
    std::function<void(bool paused)> pause;
    std::function<void(bool focused)> focus;
};

class Platform {
public:
    virtual ~Platform() = default;

    void SetAppEventHandlers(AppEventHandlers handlers) { appEvents_ = std::move(handlers); }

    virtual const char* BackendName() const = 0;
    virtual PlatformKind Kind() const = 0;
    virtual DeviceKind Device() const = 0;
    // Size of the drawable area in pixels.
    virtual glm::ivec2 ScreenSize() const = 0;

    // Changes the screen size (a replayed recording resizes as the run's window did); false
    // where the backend cannot.
    virtual bool SetScreenSize(glm::ivec2 size) {
        (void)size;
        return false;
    }

    // Turns pending window events into Input events and app events; false once the user
    // closed the window.
    virtual bool PumpEvents() = 0;
    // Length of the frame about to run, in seconds.
    virtual double FrameDelta() = 0;
    // Shows the frame that was just rendered.
    virtual void Present() {}

    // Writes a PNG of the last rendered frame; false with `error` set when not possible.
    virtual bool Screenshot(const std::string& path, std::string& error) {
        error = std::string("screenshots need a window; the ") + BackendName() + " backend has none";
        return false;
    }
    // The GPU renderer of a windowed backend; null where nothing is drawn (headless).
    virtual RenderDevice* Renderer() { return nullptr; }
    // Whether the coming frames are drawn. A frame nobody will see (a scripted run catching
    // up within one animation frame of the page) is laid out, but not drawn.
    void SetDrawing(bool draw) { drawing_ = draw; }
    bool Drawing() const { return drawing_; }
    // Whether sound should go to the system's sound device; otherwise it is mixed silently.
    virtual bool WantsSoundOutput() const { return false; }
    // Opens the system's sound device for a backend that wants sound output; when the device
    // cannot be opened it may give a device whose mix is discarded, with `note` saying why.
    // Null when it has no sound at all.
    virtual std::unique_ptr<AudioDevice> OpenSoundOutput(std::string& note);

    virtual void OpenUrl(const std::string& url);
    // In a web page: while kept, the page holds one history entry of its own, so the
    // browser's back (a phone's back gesture) reaches the game as the back key instead of
    // leaving the page. Elsewhere the back key is a key of its own and this does nothing.
    virtual void KeepBackEntry(bool keep) { (void)keep; }

protected:
    void ReportPause(bool paused) const {
        if (appEvents_.pause) appEvents_.pause(paused);
    }
    void ReportFocus(bool focused) const {
        if (appEvents_.focus) appEvents_.focus(focused);
    }

private:
    AppEventHandlers appEvents_;
    bool drawing_ = true;
};

}  // namespace engine
