#include "engine/platform/InputRecorder.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace engine {
namespace {

// The shortest text that reads back as exactly the same number, so that a replay steps and
// presses exactly as the run did: the fewer characters of the fewest significant digits
// ("1e-05") and the fewest decimals ("320", where "%g" would say "3.2e+02"). (Emscripten's C++
// library has no floating-point to_chars.) Writes into `buf` (40 bytes), so that the
// per-frame step line allocates nothing.
template <class T>
const char* ShortestText(T v, int mostDigits, char* buf) {
    if (!std::isfinite(v)) return "0";
    const auto same = [v](const char* text) { return static_cast<T>(std::strtod(text, nullptr)) == v; };
    int length = 0;
    for (int digits = 1; digits <= mostDigits; ++digits) {
        length = std::snprintf(buf, 40, "%.*g", digits, static_cast<double>(v));
        if (same(buf)) break;
    }
    char fixed[40];
    for (int decimals = 0; decimals <= mostDigits; ++decimals) {
        const int fixedLength = std::snprintf(fixed, sizeof fixed, "%.*f", decimals, static_cast<double>(v));
        if (fixedLength <= 0 || fixedLength >= static_cast<int>(sizeof fixed) || fixedLength > length) break;
        if (same(fixed)) {
            std::memcpy(buf, fixed, static_cast<size_t>(fixedLength) + 1);
            break;
        }
    }
    return buf;
}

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
    char step[40];
    frame_.append("step ").append(ShortestText(delta, 17, step)).append("\n");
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


std::string InputRecorder::FloatText(float v) {
    char buf[40];
    return ShortestText(v, 9, buf);
}

std::string InputRecorder::DoubleText(double v) {
    char buf[40];
    return ShortestText(v, 17, buf);
}

}  // namespace engine
