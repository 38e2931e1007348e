#include "engine/platform/InputRecorder.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace engine {
namespace {

InputRecorder* gActive = nullptr;

constexpr const char* kButtonNames[] = {"mouse", "mouse-right", "mouse-middle"};
constexpr std::string_view kFinger = "finger-";

std::string PointText(glm::vec2 p) {
    return InputRecorder::FloatText(p.x) + " " + InputRecorder::FloatText(p.y);
}

// An event queued without a time takes the frame's clock when it is applied, in the replay
// as in the run; "frame" keeps it that way.
std::string TimeText(const std::optional<double>& time) {
    return time ? InputRecorder::DoubleText(*time) : std::string("frame");
}

}  // namespace

InputRecorder::InputRecorder(glm::ivec2 size) : size_(size) {
    gActive = this;
    Input::SetQueueObserver(&InputRecorder::Observe);
}

InputRecorder::~InputRecorder() {
    if (gActive == this) {
        gActive = nullptr;
        Input::SetQueueObserver(nullptr);
    }
}

void InputRecorder::Observe(const QueuedInput& event) {
    if (!gActive) return;
    const std::string line = EventLine(event);
    if (!line.empty()) gActive->pending_ += line + "\n";
}

void InputRecorder::AppPaused(bool paused) {
    pending_ += paused ? "pause\n" : "resume\n";
}

const std::string& InputRecorder::Frame(double delta, glm::ivec2 size) {
    frame_.clear();
    frame_.append(pending_);
    pending_.clear();
    if (size != size_) {
        size_ = size;
        frame_ += "resize " + std::to_string(size.x) + " " + std::to_string(size.y) + "\n";
    }
    frame_.append("step ").append(DoubleText(delta)).append("\n");
    return frame_;
}

std::string InputRecorder::PointerName(QueuedInput::Kind kind, int code) {
    if (kind == QueuedInput::Kind::MouseMove || kind == QueuedInput::Kind::MouseButton) {
        return code >= 0 && code < 3 ? kButtonNames[code] : "";
    }
    return std::string(kFinger) + std::to_string(code);
}

std::optional<InputRecorder::Pointer> InputRecorder::ParsePointer(std::string_view name) {
    for (int i = 0; i < 3; ++i) {
        if (name == kButtonNames[i]) return Pointer{false, i};
    }
    if (name.substr(0, kFinger.size()) != kFinger) return std::nullopt;
    const std::string_view digits = name.substr(kFinger.size());
    int id = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), id);
    if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return Pointer{true, id};
}

std::string InputRecorder::EventLine(const QueuedInput& e) {
    using Kind = QueuedInput::Kind;
    if (e.kind == Kind::Key) return std::string(e.down ? "keydown " : "keyup ") + KeyName(static_cast<Key>(e.code));
    const std::string pointer = PointerName(e.kind, e.code);
    if (pointer.empty()) return "";  // a fourth mouse button: the game has none
    switch (e.kind) {
        case Kind::MouseMove:
        case Kind::TouchMove:
            return "hold " + pointer + " " + PointText(e.position);
        case Kind::MouseButton:
            return std::string(e.down ? "press " : "release ") + pointer + " " + PointText(e.position) + " " +
                   TimeText(e.time);
        case Kind::TouchBegin:
            return "press " + pointer + " " + PointText(e.position) + " " + TimeText(e.time);
        case Kind::TouchEnd:
            return "release " + pointer + " " + PointText(e.position) + " " + TimeText(e.time);
        case Kind::TouchCancel:
            return "cancel " + pointer + " " + PointText(e.position) + " " + TimeText(e.time);
        case Kind::Key:
            break;
    }
    return "";
}

namespace {

// The shortest text that reads back as exactly the same number, so that a replay steps and
// presses exactly as the run did. (Emscripten's C++ library has no floating-point to_chars.)
template <class T>
std::string ShortestText(T v, int mostDigits) {
    char buf[40];
    for (int digits = 1; digits <= mostDigits; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(v));
        if (static_cast<T>(std::strtod(buf, nullptr)) == v) break;
    }
    return buf;
}

}  // namespace

std::string InputRecorder::FloatText(float v) { return std::isfinite(v) ? ShortestText(v, 9) : "0"; }

std::string InputRecorder::DoubleText(double v) { return std::isfinite(v) ? ShortestText(v, 17) : "0"; }

}  // namespace engine
