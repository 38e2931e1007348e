#include "engine/input/Input.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <glm/geometric.hpp>
#include <limits>

#include "engine/base/Log.h"

namespace engine {
namespace {

constexpr double kNever = -std::numeric_limits<double>::infinity();

// In the order of QueuedInput::Kind, which the observer gets.
enum class EventKind { MouseMove, MouseButton, TouchBegin, TouchMove, TouchEnd, TouchCancel, Key };

struct RawEvent {
    EventKind kind;
    int code;  // button, finger id or key
    bool down;
    glm::vec2 position;
    std::optional<double> time;
};

struct InputState {
    std::vector<RawEvent> queue;
    std::vector<RawEvent> applying;
    glm::vec2 mouse{0.0f};
    std::array<bool, Input::MOUSE_BUTTONS> held{};
    std::array<bool, Input::MOUSE_BUTTONS> down{};
    std::array<bool, Input::MOUSE_BUTTONS> up{};
    std::array<double, Input::MOUSE_BUTTONS> downTime{};
    // The latest press of each button that went to the interface, ever.
    std::array<double, Input::MOUSE_BUTTONS> lastInterfacePress{kNever, kNever, kNever};
    std::array<bool, static_cast<int>(Key::Count)> keyHeld{};
    std::array<bool, static_cast<int>(Key::Count)> keyDown{};
    std::vector<Touch> touches;
    // The touch that ended last, which the next one may continue as a quick tap.
    double lastTouchEndTime = -1000.0;
    glm::vec2 lastTouchEndPosition{0.0f};
    int lastTapCount = 0;
    float wheelQueued = 0.0f;
    float wheel = 0.0f;
};

// Outside the state, with nothing to destroy: the game's input manager may clear it while the
// program ends, after the state is gone.
Input::InterfaceTest gInterfaceTest = nullptr;
Input::QueueObserver gQueueObserver = nullptr;

InputState& S() {
    static InputState state;
    return state;
}

const char* const kKeyNames[] = {
    "unknown", "escape", "space", "return", "backspace", "tab", "up", "down", "left", "right",
    "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o", "p", "q", "r", "s", "t", "u", "v",
    "w", "x", "y", "z", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "shift",
    "pad-up", "pad-down", "pad-left", "pad-right", "pad-a", "pad-b", "pad-left-shoulder", "pad-right-shoulder", "f2"};
static_assert(sizeof(kKeyNames) / sizeof(kKeyNames[0]) == static_cast<int>(Key::Count));

Touch* FindTouch(int fingerId) {
    for (Touch& t : S().touches) {
        if (t.fingerId == fingerId) return &t;
    }
    return nullptr;
}

bool ValidButton(int b) { return b >= 0 && b < Input::MOUSE_BUTTONS; }

// With --log-level debug every press, release, and touch that begins or ends is logged, so a run in a browser or
// on a phone shows what reached the game. Formatted only when the line is shown.
void LogTouch(const char* what, const Touch& t) {
    if (Log::ConsoleLevel() < LogLevel::Debug) return;
    char line[128];
    std::snprintf(line, sizeof line, "Input: touch %d %s at (%.0f, %.0f), tap count %d", t.fingerId, what,
                  static_cast<double>(t.position.x), static_cast<double>(t.position.y), t.tapCount);
    Log::Debug(line);
}

void LogButton(int button, bool down, glm::vec2 at) {
    if (Log::ConsoleLevel() < LogLevel::Debug) return;
    char line[128];
    std::snprintf(line, sizeof line, "Input: mouse button %d %s at (%.0f, %.0f)", button, down ? "down" : "up",
                  static_cast<double>(at.x), static_cast<double>(at.y));
    Log::Debug(line);
}

}  // namespace

Key KeyFromName(std::string_view name) {
    std::string lower(name);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower == "enter") lower = "return";
    if (lower == "esc") lower = "escape";
    for (int i = 1; i < static_cast<int>(Key::Count); ++i) {
        if (lower == kKeyNames[i]) return static_cast<Key>(i);
    }
    return Key::Unknown;
}

const char* KeyName(Key key) {
    const int i = static_cast<int>(key);
    return i >= 0 && i < static_cast<int>(Key::Count) ? kKeyNames[i] : "unknown";
}

bool Input::GetMouseButtonDown(int button) { return ValidButton(button) && S().down[button]; }
bool Input::GetMouseButtonUp(int button) { return ValidButton(button) && S().up[button]; }
bool Input::GetMouseButton(int button) { return ValidButton(button) && (S().held[button] || S().down[button]); }
glm::vec2 Input::MousePosition() { return S().mouse; }
int Input::TouchCount() { return static_cast<int>(S().touches.size()); }

const Touch& Input::GetTouch(int index) {
    static const Touch kNone{};
    const auto& t = S().touches;
    return index >= 0 && index < static_cast<int>(t.size()) ? t[index] : kNone;
}

bool Input::GetKeyDown(Key key) { return S().keyDown[static_cast<int>(key)]; }
bool Input::GetKey(Key key) { return S().keyHeld[static_cast<int>(key)] || S().keyDown[static_cast<int>(key)]; }

double Input::GetLastInterfacePressTime(int button) {
    return ValidButton(button) ? S().lastInterfacePress[button] : kNever;
}
double Input::GetMouseButtonDownTime(int button) {
    return ValidButton(button) && S().down[button] ? S().downTime[button] : 0.0;
}

namespace {

void Push(const RawEvent& e) {
    S().queue.push_back(e);
    if (gQueueObserver) {
        gQueueObserver(QueuedInput{static_cast<QueuedInput::Kind>(e.kind), e.code, e.down, e.position, e.time});
    }
}

}  // namespace

void Input::SetQueueObserver(QueueObserver observer) {
    gQueueObserver = observer;
}

void Input::QueueMouseMove(glm::vec2 p) {
    Push(RawEvent{EventKind::MouseMove, 0, false, p, {}});
}
void Input::QueueMouseButton(int button, bool down, glm::vec2 p, std::optional<double> time) {
    Push(RawEvent{EventKind::MouseButton, button, down, p, time});
}
void Input::QueueTouchBegin(int id, glm::vec2 p, std::optional<double> time) {
    Push(RawEvent{EventKind::TouchBegin, id, true, p, time});
}
void Input::QueueTouchMove(int id, glm::vec2 p) {
    Push(RawEvent{EventKind::TouchMove, id, true, p, {}});
}
void Input::QueueTouchEnd(int id, glm::vec2 p, bool canceled, std::optional<double> time) {
    Push(RawEvent{canceled ? EventKind::TouchCancel : EventKind::TouchEnd, id, false, p, time});
}
void Input::QueueKey(Key key, bool down) {
    Push(RawEvent{EventKind::Key, static_cast<int>(key), down, {}, {}});
}

void Input::SetInterfaceTest(InterfaceTest test) {
    gInterfaceTest = std::move(test);
}

namespace {

bool OnInterface(glm::vec2 at) {
    return gInterfaceTest && gInterfaceTest(at);
}

// Whether the event must wait for the next snapshot because this frame already reported what
// it would overwrite: a second press or release of a button, a press after a release (which
// would read as a click), a second begin of a finger, or the end of a touch that began in this
// frame (it is seen as begun first, as a press and release of one frame are for a button).
bool MustWait(const RawEvent& e) {
    const InputState& s = S();
    switch (e.kind) {
        case EventKind::MouseButton:
            if (!ValidButton(e.code)) return false;
            return e.down ? s.down[e.code] || s.up[e.code] : s.up[e.code];
        case EventKind::TouchBegin: {
            // A touch held since an earlier frame whose end never came is simply replaced.
            const Touch* t = FindTouch(e.code);
            return t && t->phase != TouchPhase::Stationary && t->phase != TouchPhase::Moved;
        }
        case EventKind::TouchEnd:
        case EventKind::TouchCancel:
            return FindTouch(e.code) && FindTouch(e.code)->phase == TouchPhase::Began;
        default:
            return false;
    }
}

void Apply(const RawEvent& e, double frameTime) {
    InputState& s = S();
    const double time = e.time.value_or(frameTime);
    switch (e.kind) {
        case EventKind::MouseMove:
            s.mouse = e.position;
            break;
        case EventKind::MouseButton:
            if (!ValidButton(e.code)) break;
            s.mouse = e.position;
            LogButton(e.code, e.down, e.position);
            if (e.down) {
                s.down[e.code] = true;
                s.held[e.code] = true;
                s.downTime[e.code] = time;
                if (OnInterface(e.position)) s.lastInterfacePress[e.code] = time;
            } else {
                s.up[e.code] = true;
                s.held[e.code] = false;
            }
            break;
        case EventKind::TouchBegin: {
            const bool near = glm::length(e.position - s.lastTouchEndPosition) <= Input::TAP_SLOP;
            const bool soon = time - s.lastTouchEndTime <= Input::TAP_INTERVAL + 1e-6;
            Touch t;
            t.fingerId = e.code;
            t.position = e.position;
            t.phase = TouchPhase::Began;
            t.onInterface = OnInterface(e.position);
            t.tapCount = near && soon && !t.onInterface ? s.lastTapCount + 1 : 1;
            if (Touch* old = FindTouch(e.code)) {
                *old = t;  // its end never came
            } else {
                s.touches.push_back(t);
            }
            LogTouch("began", t);
            break;
        }
        case EventKind::TouchMove:
            if (Touch* t = FindTouch(e.code)) {
                t->position = e.position;
                if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
            }
            break;
        case EventKind::TouchEnd:
        case EventKind::TouchCancel:
            if (Touch* t = FindTouch(e.code)) {
                t->phase = e.kind == EventKind::TouchEnd ? TouchPhase::Ended : TouchPhase::Canceled;
                t->position = e.position;
                s.lastTouchEndTime = time;
                s.lastTouchEndPosition = e.position;
                // A tap on the interface starts no sequence: the next touch counts from 1.
                s.lastTapCount = t->onInterface ? 0 : t->tapCount;
                LogTouch(t->phase == TouchPhase::Ended ? "ended" : "was canceled", *t);
            }
            break;
        case EventKind::Key:
            if (e.code <= 0 || e.code >= static_cast<int>(Key::Count)) break;
            if (e.down) {
                if (!s.keyHeld[e.code]) s.keyDown[e.code] = true;
                s.keyHeld[e.code] = true;
            } else {
                s.keyHeld[e.code] = false;
            }
            break;
    }
}

}  // namespace

void Input::BeginFrame(double unscaledTime) {
    InputState& s = S();
    s.down.fill(false);
    s.up.fill(false);
    s.keyDown.fill(false);
    s.wheel = s.wheelQueued;
    s.wheelQueued = 0.0f;

    // Touches that ended last frame leave; the rest become stationary until they move.
    s.touches.erase(std::remove_if(s.touches.begin(), s.touches.end(),
                                   [](const Touch& t) {
                                       return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
                                   }),
                    s.touches.end());
    for (Touch& t : s.touches) t.phase = TouchPhase::Stationary;

    // Applied in order up to the first event that must wait; it and everything after it stay
    // queued, ahead of what the backend adds meanwhile.
    s.applying.swap(s.queue);
    s.queue.clear();
    size_t applied = 0;
    while (applied < s.applying.size() && !MustWait(s.applying[applied]))
        Apply(s.applying[applied++], unscaledTime);
    s.queue.insert(s.queue.begin(), s.applying.begin() + static_cast<std::ptrdiff_t>(applied),
                   s.applying.end());
    s.applying.clear();
}

void Input::QueueWheel(float notches) {
    S().wheelQueued += notches;
}

float Input::WheelDelta() {
    return S().wheel;
}

void Input::Reset() {
    S() = InputState{};
    gInterfaceTest = nullptr;
}

}  // namespace engine
