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

// A one-line text field on screen, in pixels from the screen's top-left corner (y down), as a
// page lays its own field over the canvas there.
struct TextFieldPlace {
    glm::vec2 position{0.0f};
    glm::vec2 size{0.0f};
    std::string text;  // what the field holds as it opens
};

// What the player put into the text field since the last look: characters typed or pasted
// (natively; Backspace and Enter come as keys), or, from a page's own field, its whole text.
struct TextEntryInput {
    std::string text;
    bool whole = false;      // `text` replaces the field's text
    bool submitted = false;  // Enter in a page's own field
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

    // ---- the clipboard and one text field
    // Puts `text` on the system's clipboard; false when it refused. Headless keeps a clipboard
    // of the run, as a test that copies and pastes needs. A page may only do it in answer to
    // the player's click or key.
    virtual bool SetClipboardText(const std::string& text) {
        clipboard_ = text;
        return true;
    }
    virtual std::string ClipboardText() const { return clipboard_; }
    // Text entry into one field: natively the system's text input (an input method's window
    // near `place`), in a web page a real input element over it, so that a phone brings up
    // its keyboard and paste works.
    virtual void BeginTextEntry(const TextFieldPlace& place) {
        (void)place;
        textEntry_ = true;
    }
    virtual void EndTextEntry() { textEntry_ = false; }
    bool TextEntryActive() const { return textEntry_; }
    virtual TextEntryInput TakeTextEntry() {
        TextEntryInput input;
        input.text.swap(typed_);
        return input;
    }
    // Types `text` into the field as a player would (headless runs, tests).
    void TypeText(const std::string& text) {
        if (textEntry_) typed_ += text;
    }

protected:
    void ReportPause(bool paused) const {
        if (appEvents_.pause) appEvents_.pause(paused);
    }
    void ReportFocus(bool focused) const {
        if (appEvents_.focus) appEvents_.focus(focused);
    }

    std::string typed_;  // since the last TakeTextEntry, while the text entry is on
    bool textEntry_ = false;

private:
    AppEventHandlers appEvents_;
    std::string clipboard_;
    bool drawing_ = true;
};

}  // namespace engine
