// Per-frame pointer, touch and key state. Backends (and the script runner) queue raw events
// at any time; the frame's input snapshot applies them, so every component of one frame sees
// the same state. Screen positions are window pixels with the origin at the bottom-left
// corner and y growing upwards (the same convention as cameras and UI rays).
//
// Every press, release and touch carries the time it happened, so double taps are counted
// from the player's fingers and not from the frame rate. A frame reports at most one press
// and one release per button and one begin and one end per finger, in that order; what comes
// after them waits, in order, for the next snapshot. A slow frame therefore delays a quick
// second click or tap but never swallows it.
#pragma once

#include <functional>
#include <glm/vec2.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.0f};
    TouchPhase phase = TouchPhase::Began;
    // 1 for a single tap; grows when a touch begins within TAP_INTERVAL seconds (by the
    // events' times) and TAP_SLOP pixels of where the previous touch ended. A touch that went
    // to the interface (see SetInterfaceTest) counts 1, and the touch after it starts anew.
    int tapCount = 1;
    // The touch began over the interface (see Input::SetInterfaceTest).
    bool onInterface = false;
};

enum class Key {
    Unknown = 0,
    Escape,
    Space,
    Return,
    Backspace,
    Tab,
    Up,
    Down,
    Left,
    Right,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
    // Either shift key: one key, as the game never tells the two apart.
    Shift,
    // A game controller's d-pad (and its left stick pushed past half way), its south (A) and
    // east (B) face buttons and its two shoulder buttons, as the desktop backend reports them.
    PadUp, PadDown, PadLeft, PadRight, PadA, PadB, PadLeftShoulder, PadRightShoulder,
    F2,
    Count
};

Key KeyFromName(std::string_view name);
const char* KeyName(Key key);

// One raw event as a backend or the script runner queued it, before any snapshot applied it
// (what a recording of the run writes down).
struct QueuedInput {
    enum class Kind { MouseMove, MouseButton, TouchBegin, TouchMove, TouchEnd, TouchCancel, Key };
    Kind kind = Kind::MouseMove;
    int code = 0;  // button, finger id or key
    bool down = false;
    glm::vec2 position{0.0f};
    std::optional<double> time;
};

class Input {
public:
    static constexpr float TAP_INTERVAL = 0.3f;
    static constexpr float TAP_SLOP = 30.0f;
    static constexpr int MOUSE_BUTTONS = 3;

    // ---- queries for the current frame
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static bool GetMouseButton(int button);
    // The time of this frame's press of `button` (see the event times below); 0 without one.
    static double GetMouseButtonDownTime(int button);
    // The time of the latest press of `button` that went to the interface (see
    // SetInterfaceTest), in this frame or before; minus infinity when none did.
    static double GetLastInterfacePressTime(int button);
    static glm::vec2 MousePosition();
    static int TouchCount();
    static const Touch& GetTouch(int index);
    static bool GetKeyDown(Key key);
    static bool GetKey(Key key);
    // The wheel's notches in this frame's snapshot.
    static float WheelDelta();

    // ---- events from the backend, applied at the next snapshot
    // `time` is when the event happened, in seconds of the backend's own clock (SDL's ticks,
    // the page's performance clock); only differences between times count. An event without
    // one takes the time of the snapshot that applies it: the frame clock, which is what
    // scripted runs and tests use, so they stay deterministic.
    static void QueueMouseMove(glm::vec2 position);
    static void QueueMouseButton(int button, bool down, glm::vec2 position, std::optional<double> time = {});
    static void QueueTouchBegin(int fingerId, glm::vec2 position, std::optional<double> time = {});
    static void QueueTouchMove(int fingerId, glm::vec2 position);
    static void QueueTouchEnd(int fingerId, glm::vec2 position, bool canceled = false,
                              std::optional<double> time = {});
    static void QueueKey(Key key, bool down);
    // Mouse wheel notches (positive: away from the player). Not part of a recording.
    static void QueueWheel(float notches);
    // Sees every event as it is queued, in order, whoever queued it (a recording of the run);
    // null for none. Reset() keeps it: the recording outlives a reset of the input state.
    using QueueObserver = void (*)(const QueuedInput& event);
    static void SetQueueObserver(QueueObserver observer);

    // Whether a press at a screen point goes to the interface rather than into the world (the
    // game installs its answer while a scene with gameplay input runs; none means never).
    // Asked once per press, at the snapshot that applies it, so the interface is the one the
    // player saw. Such a press is no part of a tap sequence: a tap on a window's button and a
    // tap on the ground after it are two single taps.
    using InterfaceTest = std::function<bool(glm::vec2 screen)>;
    static void SetInterfaceTest(InterfaceTest test);

    // The frame's snapshot; `unscaledTime` is the frame's unscaled clock, the time of events
    // queued without one.
    static void BeginFrame(double unscaledTime);
    // Forgets all state, queued events and the interface test.
    static void Reset();
};

}  // namespace engine
