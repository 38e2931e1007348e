// Writes down what reaches the game from outside, frame by frame, as lines of the script
// language (docs/SCRIPTING.md): every input event as it is queued (by any backend, or by the
// script runner), the app's pause and resume, a change of the screen size, and the time step
// of each frame. Replaying the lines with the same start gives the same run, since everything
// else the game does follows from them and the seed.
//
// One recorder at a time sees the input queue; the app owns it and hands the lines of each
// frame to wherever the recording goes (a --record file, the run's own recording).
#pragma once

#include <glm/vec2.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "engine/input/Input.h"

namespace engine {

class InputRecorder {
public:
    // `size` is the screen size the run starts with; a later change is written as `resize`.
    explicit InputRecorder(glm::ivec2 size);
    ~InputRecorder();
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    // The backend reported that the app was paused or resumed.
    void AppPaused(bool paused);
    // The frame about to run with this step and screen size: returns its lines (what was
    // queued since the frame before, then `step SECONDS`), and starts the next frame's. The
    // text stays valid until the next call; an idle frame allocates nothing.
    const std::string& Frame(double delta, glm::ivec2 size);

    // The line of one queued event ("press mouse 12.5 40 3.25", "keydown space").
    static std::string EventLine(const QueuedInput& event);
    // Pointers by name: "mouse", "mouse-right", "mouse-middle" (buttons 0-2), "finger-N".
    static std::string PointerName(QueuedInput::Kind kind, int code);
    // The button (mouse) or finger id of a pointer name; empty for a name that is none.
    struct Pointer {
        bool finger = false;
        int code = 0;
    };
    static std::optional<Pointer> ParsePointer(std::string_view name);
    // Numbers as the recording writes them: the shortest text that reads back as the same
    // float (positions) or double (times and steps).
    static std::string FloatText(float v);
    static std::string DoubleText(double v);

private:
    static void Observe(const QueuedInput& event);

    std::string pending_;
    std::string frame_;
    glm::ivec2 size_;
};

}  // namespace engine
