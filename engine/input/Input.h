// Per-frame pointer, touch and key state. Backends (and the script runner) queue raw events
// at any time; the frame's input snapshot applies them, so every component of one frame sees
// the same state. Screen positions are window pixels with the origin at the bottom-left
// corner and y growing upwards (the same convention as cameras and UI rays).
#pragma once

#include <glm/vec2.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.0f};
    TouchPhase phase = TouchPhase::Began;
    // 1 for a single tap; grows when a touch begins within TAP_INTERVAL seconds (unscaled)
    // and TAP_SLOP pixels of where the previous touch ended.
    int tapCount = 1;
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
    Count
};

Key KeyFromName(std::string_view name);
const char* KeyName(Key key);

class Input {
public:
    static constexpr float TAP_INTERVAL = 0.3f;
    static constexpr float TAP_SLOP = 30.0f;
    static constexpr int MOUSE_BUTTONS = 3;

    // ---- queries for the current frame
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static bool GetMouseButton(int button);
    static glm::vec2 MousePosition();
    static int TouchCount();
    static const Touch& GetTouch(int index);
    static bool GetKeyDown(Key key);
    static bool GetKey(Key key);
    static bool AnyPointerEventThisFrame();

    // ---- events from the backend, applied at the next snapshot
    static void QueueMouseMove(glm::vec2 position);
    static void QueueMouseButton(int button, bool down, glm::vec2 position);
    static void QueueTouchBegin(int fingerId, glm::vec2 position);
    static void QueueTouchMove(int fingerId, glm::vec2 position);
    static void QueueTouchEnd(int fingerId, glm::vec2 position, bool canceled = false);
    static void QueueKey(Key key, bool down);

    // The frame's snapshot; `unscaledTime` is the frame's unscaled clock for tap counting.
    static void BeginFrame(double unscaledTime);
    static void Reset();
};

}  // namespace engine
