#include "engine/platform/web/WebPlatform.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdio>
#include <cmath>
#include <cstring>
#include <string_view>

#include <stb/stb_image_write.h>

#include "engine/base/Log.h"
#include "engine/files/PersistentWrites.h"
#include "engine/input/Input.h"
#include "engine/platform/RunRecording.h"
#include "engine/platform/openal/OpenAlAudioDevice.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/reporting/Reporting.h"

// The JavaScript half, in yandrel_web.js.
extern "C" {
void yandrel_storage_mount(const char* path);
void yandrel_storage_sync();
int yandrel_storage_busy();
int yandrel_storage_failed();
void yandrel_storage_ask_keep();
int yandrel_storage_keep_refused();
int yandrel_page_touch_first();
int yandrel_page_open_url(const char* url);
void yandrel_page_keep_back_entry(int keep);
int yandrel_page_copy_text(const char* text);
void yandrel_page_text_field_open(double x, double y, double width, double height, const char* text);
void yandrel_page_text_field_close();
int yandrel_page_text_field_take(char* buffer, int size);
int yandrel_page_text_field_focused();
void yandrel_page_watch_gestures();
void yandrel_page_started();
void yandrel_page_first_frame();
void yandrel_page_ended(int exitCode, const char* message);
}

namespace engine {
namespace {

constexpr const char* kCanvas = "#canvas";
// The most the page's text field hands over at once (a save code is a few hundred characters).
constexpr int kTextFieldBytes = 8192;
// A frame after the tab was hidden or the machine slept must not move the game by seconds.
constexpr double kLongestFrame = 0.25;

std::function<void(bool)>& StorageReady() {
    static std::function<void(bool)> ready;
    return ready;
}

bool UnderStorageFolder(const std::string& path) {
    const std::string_view folder = kBrowserStorageFolder;
    return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
           path[folder.size()] == '/';
}

Key KeyFromCode(const char* code) {
    const std::string_view c = code;
    if (c.size() == 4 && c.substr(0, 3) == "Key") return KeyFromName(c.substr(3));
    if (c.size() == 6 && c.substr(0, 5) == "Digit") return KeyFromName(c.substr(5));
    if (c == "Escape") return Key::Escape;
    if (c == "Space") return Key::Space;
    if (c == "Enter" || c == "NumpadEnter") return Key::Return;
    if (c == "Backspace") return Key::Backspace;
    if (c == "Tab") return Key::Tab;
    if (c == "ArrowUp") return Key::Up;
    if (c == "ArrowDown") return Key::Down;
    if (c == "ArrowLeft") return Key::Left;
    if (c == "ArrowRight") return Key::Right;
    if (c == "ShiftLeft" || c == "ShiftRight") return Key::Shift;
    if (c == "F2") return Key::F2;
    return Key::Unknown;
}

// The browser event's timeStamp, in milliseconds of the page's clock: a press is timed by when
// it happened, so a quick double tap stays one however slowly the frames come.
double EventTime(double timeStamp) {
    return timeStamp / 1000.0;
}

// DOM buttons are left 0, middle 1, right 2; the game's are left 0, right 1, middle 2.
int GameButton(unsigned short domButton) {
    switch (domButton) {
        case 0:
            return 0;
        case 1:
            return 2;
        case 2:
            return 1;
        default:
            return -1;
    }
}

class WebPlatform : public Platform {
public:
    WebPlatform(const WindowOptions& options, EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context,
                std::unique_ptr<GlRenderer> renderer)
        : options_(options), context_(context), renderer_(std::move(renderer)) {
        device_ = options.deviceForced         ? options.device
                  : yandrel_page_touch_first() ? DeviceKind::Handheld
                                               : DeviceKind::Desktop;
        FollowCanvasSize();
        RegisterCallbacks();
        yandrel_page_watch_gestures();
        lastTime_ = emscripten_get_now() / 1000.0;
    }

    ~WebPlatform() override {
        emscripten_html5_remove_all_event_listeners();
        renderer_.reset();  // its GL objects go while the context is still there
        emscripten_webgl_destroy_context(context_);
    }

    const char* BackendName() const override { return "web"; }
    PlatformKind Kind() const override { return PlatformKind::WebPage; }
    DeviceKind Device() const override { return device_; }
    glm::ivec2 ScreenSize() const override { return size_; }

    bool PumpEvents() override {
        // Browser events arrive between frames through the callbacks; here the canvas only
        // catches up with the page's size and the device pixel ratio.
        FollowCanvasSize();
        emscripten_webgl_make_context_current(context_);
        return true;
    }

    double FrameDelta() override {
        const double now = emscripten_get_now() / 1000.0;
        const double real = std::clamp(now - lastTime_, 0.0, kLongestFrame);
        lastTime_ = now;
        return options_.fixedFrameTime ? options_.frameTime : real;
    }

    void Present() override {
        // The browser shows the drawing buffer when the animation frame returns; the loading
        // screen goes with the first. The first frame that counts for the time to the first
        // screen is the first with something in it, not the boot scene's empty one.
        if (!started_) {
            started_ = true;
            yandrel_page_started();
        }
        if (!presented_ && renderer_->hasDrawnContent()) {
            presented_ = true;
            yandrel_page_first_frame();
        }
    }

    RenderDevice* Renderer() override { return renderer_.get(); }
    // Emscripten's OpenAL plays through WebAudio; the page resumes it at the first gesture.
    bool WantsSoundOutput() const override { return true; }
    std::unique_ptr<AudioDevice> OpenSoundOutput(std::string& note) override {
        return CreateOpenAlAudioDevice(true, note);
    }

    // Into the page's memory file system (the script runner's `screenshot`); the browser
    // tests read it from there.
    bool Screenshot(const std::string& path, std::string& error) override {
        std::vector<uint8_t> pixels;
        glm::ivec2 size{0, 0};
        if (!renderer_->ReadPixels(pixels, size, error)) return false;
        if (!stbi_write_png(path.c_str(), size.x, size.y, 4, pixels.data(), size.x * 4)) {
            error = "could not write " + path;
            return false;
        }
        Log::Info("Screenshot " + path + " (" + std::to_string(size.x) + "x" + std::to_string(size.y) + ")");
        return true;
    }

    void OpenUrl(const std::string& url) override { yandrel_page_open_url(url.c_str()); }
    void KeepBackEntry(bool keep) override { yandrel_page_keep_back_entry(keep ? 1 : 0); }

    bool SetClipboardText(const std::string& text) override { return yandrel_page_copy_text(text.c_str()) != 0; }
    // The page's own input element: the phone's keyboard, its paste and its editing.
    void BeginTextEntry(const TextFieldPlace& place) override {
        Platform::BeginTextEntry(place);
        yandrel_page_text_field_open(place.position.x, place.position.y, place.size.x, place.size.y,
                                     place.text.c_str());
    }
    void EndTextEntry() override {
        Platform::EndTextEntry();
        yandrel_page_text_field_close();
    }
    TextEntryInput TakeTextEntry() override {
        TextEntryInput input;
        if (!TextEntryActive()) return input;
        char buffer[kTextFieldBytes];
        const int flags = yandrel_page_text_field_take(buffer, sizeof buffer);
        if (flags & 1) {
            input.whole = true;
            input.text = buffer;
        }
        input.submitted = (flags & 2) != 0;
        return input;
    }

private:
    void FollowCanvasSize() {
        double cssWidth = 0.0, cssHeight = 0.0;
        emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
        const double ratio = emscripten_get_device_pixel_ratio();
        const glm::ivec2 wanted(std::max(1L, std::lround(cssWidth * ratio)),
                                std::max(1L, std::lround(cssHeight * ratio)));
        cssSize_ = glm::vec2(static_cast<float>(std::max(cssWidth, 1.0)),
                             static_cast<float>(std::max(cssHeight, 1.0)));
        if (wanted != size_) {
            size_ = wanted;
            emscripten_set_canvas_element_size(kCanvas, size_.x, size_.y);
        }
    }

    // Page CSS pixels from the canvas's top-left corner -> screen pixels, bottom-left origin.
    glm::vec2 ToScreen(long cssX, long cssY) const {
        const float sx = static_cast<float>(size_.x) / cssSize_.x;
        const float sy = static_cast<float>(size_.y) / cssSize_.y;
        return {static_cast<float>(cssX) * sx, static_cast<float>(size_.y) - static_cast<float>(cssY) * sy};
    }

    void RegisterCallbacks() {
        emscripten_set_mousedown_callback(kCanvas, this, EM_TRUE, &WebPlatform::OnMouse);
        // Moves and releases are followed on the whole window, so a drag that leaves the
        // canvas still ends; the canvas fills the page, so the coordinates agree.
        emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &WebPlatform::OnMouse);
        emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE,
                                          &WebPlatform::OnMouse);
        emscripten_set_touchstart_callback(kCanvas, this, EM_TRUE, &WebPlatform::OnTouch);
        emscripten_set_touchmove_callback(kCanvas, this, EM_TRUE, &WebPlatform::OnTouch);
        emscripten_set_touchend_callback(kCanvas, this, EM_TRUE, &WebPlatform::OnTouch);
        emscripten_set_touchcancel_callback(kCanvas, this, EM_TRUE, &WebPlatform::OnTouch);
        emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &WebPlatform::OnKey);
        emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &WebPlatform::OnKey);
        emscripten_set_visibilitychange_callback(this, EM_TRUE, &WebPlatform::OnVisibility);
        emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &WebPlatform::OnFocus);
        emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &WebPlatform::OnFocus);
    }

    static EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* self) {
        auto* p = static_cast<WebPlatform*>(self);
        const glm::vec2 at = type == EMSCRIPTEN_EVENT_MOUSEDOWN ? p->ToScreen(e->targetX, e->targetY)
                                                                : p->ToScreen(e->clientX, e->clientY);
        if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
            Input::QueueMouseMove(at);
            return EM_FALSE;
        }
        const int button = GameButton(e->button);
        if (button < 0) return EM_FALSE;
        Input::QueueMouseButton(button, type == EMSCRIPTEN_EVENT_MOUSEDOWN, at, EventTime(e->timestamp));
        return type == EMSCRIPTEN_EVENT_MOUSEDOWN ? EM_TRUE : EM_FALSE;
    }

    // Always handled (EM_TRUE): otherwise the browser follows each tap with an emulated
    // mouse click, and the game would see every tap twice.
    static EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* self) {
        auto* p = static_cast<WebPlatform*>(self);
        for (int i = 0; i < e->numTouches; ++i) {
            const EmscriptenTouchPoint& t = e->touches[i];
            if (!t.isChanged) continue;
            const glm::vec2 at = p->ToScreen(t.targetX, t.targetY);
            const int id = static_cast<int>(t.identifier);
            const double time = EventTime(e->timestamp);
            switch (type) {
                case EMSCRIPTEN_EVENT_TOUCHSTART:
                    Input::QueueTouchBegin(id, at, time);
                    break;
                case EMSCRIPTEN_EVENT_TOUCHMOVE:
                    Input::QueueTouchMove(id, at);
                    break;
                case EMSCRIPTEN_EVENT_TOUCHEND:
                    Input::QueueTouchEnd(id, at, false, time);
                    break;
                default:
                    Input::QueueTouchEnd(id, at, true, time);
                    break;
            }
        }
        return EM_TRUE;
    }

    // Keys the game knows are kept from the page (arrows and space would scroll it); the rest,
    // such as reloading or the developer tools, still reach the browser.
    static EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void*) {
        // Typing in the page's text field is the field's: not the game's keys, and not kept
        // from it.
        if (yandrel_page_text_field_focused()) return EM_FALSE;
        const Key key = KeyFromCode(e->code);
        if (key == Key::Unknown) return EM_FALSE;
        // Enter or Space on one of the page's copies of the game's buttons (a screen reader's
        // focus) is that button's press, which it makes itself; the game's own focus would
        // press its button a second time.
        if ((key == Key::Return || key == Key::Space) && EM_ASM_INT({
                var focused = document.activeElement;
                return focused && focused.closest && focused.closest('.yandrel-mirror') ? 1 : 0;
            }))
            return EM_FALSE;
        if (type == EMSCRIPTEN_EVENT_KEYDOWN && e->repeat) return EM_TRUE;
        Input::QueueKey(key, type == EMSCRIPTEN_EVENT_KEYDOWN);
        return EM_TRUE;
    }

    // A hidden page gets no animation frames, so the pause is delivered at once, between two
    // frames, rather than with the next frame (which would come only after the resume).
    static EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* self) {
        auto* p = static_cast<WebPlatform*>(self);
        const bool paused = e->hidden != 0;
        if (paused == p->paused_) return EM_FALSE;
        p->paused_ = paused;
        Log::Info(paused ? "Web: page hidden; app paused" : "Web: page shown; app resumed");
        p->ReportPause(paused);
        // The page may be closing: what the analytics hold goes out now, outliving the page.
        if (paused) Reporting::PageHidden();
        return EM_FALSE;
    }

    static EM_BOOL OnFocus(int type, const EmscriptenFocusEvent*, void* self) {
        auto* p = static_cast<WebPlatform*>(self);
        const bool focused = type == EMSCRIPTEN_EVENT_FOCUS;
        if (focused == p->focused_) return EM_FALSE;
        p->focused_ = focused;
        Log::Info(focused ? "Web: page focused" : "Web: page lost focus");
        p->ReportFocus(focused);
        return EM_FALSE;
    }

    WindowOptions options_;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context_;
    std::unique_ptr<GlRenderer> renderer_;
    DeviceKind device_ = DeviceKind::Desktop;
    glm::ivec2 size_{0, 0};
    glm::vec2 cssSize_{1.0f, 1.0f};
    double lastTime_ = 0.0;
    bool started_ = false;    // the page told that the game draws
    bool presented_ = false;  // the first frame with content reported
    bool paused_ = false;
    bool focused_ = true;
};

struct BrowserLoop {
    std::function<bool()> frame;
    std::function<int()> finished;
};

void RunOneFrame(void* arg) {
    auto* loop = static_cast<BrowserLoop*>(arg);
    if (loop->frame()) return;
    emscripten_cancel_main_loop();
    const int exitCode = loop->finished();
    delete loop;
    EndBrowserRun(exitCode, exitCode == 0
                                ? ""
                                : "The game stopped with an error; the browser console has the details.");
}

}  // namespace

void PrepareBrowserStorage(std::function<void(bool ok)> ready) {
    StorageReady() = std::move(ready);
    yandrel_storage_mount(kBrowserStorageFolder);
}

std::unique_ptr<Platform> CreateWebPlatform(const WindowOptions& options, std::string& error) {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE;
    attributes.antialias = EM_FALSE;
    attributes.depth = EM_TRUE;
    attributes.stencil = EM_FALSE;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(kCanvas, &attributes);
    if (context <= 0) {
        error = "this browser has no WebGL2";
        return nullptr;
    }
    emscripten_webgl_make_context_current(context);
    std::unique_ptr<GlRenderer> renderer = GlRenderer::Create(error);
    if (!renderer) {
        emscripten_webgl_destroy_context(context);
        return nullptr;
    }
    Log::Info("Web canvas: " + renderer->description());
    return std::make_unique<WebPlatform>(options, context, std::move(renderer));
}

void RunBrowserLoop(std::function<bool()> frame, std::function<int()> finished) {
    auto* loop = new BrowserLoop{std::move(frame), std::move(finished)};
    // 0 frames per second: one frame per animation frame of the browser.
    emscripten_set_main_loop_arg(&RunOneFrame, loop, 0, EM_FALSE);
}

void EndBrowserRun(int exitCode, const std::string& message) {
    PersistentWrites::SetListener(nullptr);
    PersistentWrites::SetPendingCheck(nullptr);
    PersistentWrites::SetFailureCheck(nullptr);
    PersistentWrites::SetKeepingHooks(nullptr, nullptr);
    std::fflush(stdout);
    std::fflush(stderr);
    yandrel_page_ended(exitCode, message.c_str());
}

}  // namespace engine

// The page's history entry was taken back (the browser's back, a phone's back gesture): the
// game sees one press of the back key, pressed and released before its next frame.
extern "C" EMSCRIPTEN_KEEPALIVE void yandrel_web_back_key() {
    engine::Input::QueueKey(engine::Key::Escape, true);
    engine::Input::QueueKey(engine::Key::Escape, false);
}

extern "C" EMSCRIPTEN_KEEPALIVE void yandrel_web_storage_ready(int ok) {
    std::function<void(bool)> ready = std::move(engine::StorageReady());
    if (ok) {
        engine::PersistentWrites::SetListener([](const std::string& path) {
            if (engine::UnderStorageFolder(path)) yandrel_storage_sync();
        });
        engine::PersistentWrites::SetPendingCheck([] { return yandrel_storage_busy() != 0; });
        engine::PersistentWrites::SetFailureCheck([] { return yandrel_storage_failed() != 0; });
        engine::PersistentWrites::SetKeepingHooks([] { yandrel_storage_ask_keep(); },
                                                  [] { return yandrel_storage_keep_refused() != 0; });
    }
    if (ready) ready(ok != 0);
}

// The page's "Save a bug report" (web/site/page.js): the session's recording and log as one
// report in the memory file system, which the page offers as a download. Returns the file's
// size in bytes, or -1 when it cannot be written.
extern "C" EMSCRIPTEN_KEEPALIVE int yandrel_web_write_report() {
    const std::string report = engine::RunRecording::CurrentReport();
    std::FILE* out = std::fopen("/run-recording/report.yscript", "wb");
    if (!out) return -1;
    const bool written = std::fwrite(report.data(), 1, report.size(), out) == report.size();
    return std::fclose(out) == 0 && written ? static_cast<int>(report.size()) : -1;
}
