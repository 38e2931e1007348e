#include "engine/content/JsonText.h"

#include <nlohmann/json.hpp>

namespace engine {
namespace {

bool IsJsonSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Byte offset of the n-th (1-based) container opening or object key of `text`, in the order
// the parser meets them. Only used on a prefix that the parser has accepted, so strings are
// well formed there.
size_t FindNth(std::string_view text, size_t n, bool keys) {
    size_t seen = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            const size_t start = i;
            for (++i; i < text.size() && text[i] != '"'; ++i) {
                if (text[i] == '\\') ++i;
            }
            if (!keys) continue;
            size_t after = i + 1;
            while (after < text.size() && IsJsonSpace(text[after])) ++after;
            if (after < text.size() && text[after] == ':' && ++seen == n) return start;
        } else if (!keys && (c == '{' || c == '[') && ++seen == n) {
            return i;
        }
    }
    return text.size();
}

std::string At(std::string_view text, size_t offset) {
    const JsonText::Position p = JsonText::PositionOf(text, offset);
    return "line " + std::to_string(p.line) + ", column " + std::to_string(p.column);
}

// The library's own words for a syntax error, without its prefix and its own position
// ("[json.exception.parse_error.101] parse error at line 1, column 2: syntax error ...").
std::string SyntaxDetail(const char* what) {
    const std::string text = what;
    const size_t column = text.find("column ");
    const size_t colon = text.find(": ", column == std::string::npos ? 0 : column);
    return colon == std::string::npos ? text : text.substr(colon + 2);
}

// Builds the document like the library's own DOM builder, and keeps the JSON path of the
// value being read so that every refusal can say where it happened.
template <class BasicJson>
class DomBuilder {
public:
    using number_integer_t = typename BasicJson::number_integer_t;
    using number_unsigned_t = typename BasicJson::number_unsigned_t;
    using number_float_t = typename BasicJson::number_float_t;
    using string_t = typename BasicJson::string_t;
    using binary_t = typename BasicJson::binary_t;

    DomBuilder(std::string_view text, const std::string& file, BasicJson& root)
        : text_(text), file_(file), root_(root) {}

    bool null() { return Add(nullptr); }
    bool boolean(bool v) { return Add(v); }
    bool number_integer(number_integer_t v) { return Add(v); }
    bool number_unsigned(number_unsigned_t v) { return Add(v); }
    bool number_float(number_float_t v, const string_t&) { return Add(v); }
    bool string(string_t& v) { return Add(std::move(v)); }
    bool binary(binary_t& v) { return Add(BasicJson::binary(std::move(v))); }

    bool start_object(std::size_t) { return Open(BasicJson::object()); }
    bool start_array(std::size_t) { return Open(BasicJson::array()); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }

    bool key(string_t& k) {
        ++keys_;
        Frame& frame = stack_.back();
        if (frame.value->contains(k)) {
            frame.key = k;
            frame.hasKey = true;
            error_ = Where("the key \"" + k + "\" appears twice in one object (again at " +
                           At(text_, FindNth(text_, keys_, true)) + ")");
            return false;
        }
        frame.key = std::move(k);
        frame.hasKey = true;
        return true;
    }

    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& ex) {
        // The position counts the characters read, the offending one included.
        const size_t offset = position > 0 ? position - 1 : 0;
        error_ = Where("not valid JSON at " + At(text_, offset) + ": " + SyntaxDetail(ex.what()));
        return false;
    }

    const std::string& error() const { return error_; }

private:
    struct Frame {
        BasicJson* value = nullptr;
        std::string step;  // this container's step in its parent's path
        std::string key;   // the key being read, in an object
        bool hasKey = false;
    };

    // The step of the value about to be read inside the innermost container.
    std::string PendingStep() const {
        if (stack_.empty()) return {};
        const Frame& frame = stack_.back();
        if (frame.value->is_array()) return std::to_string(frame.value->size());
        return frame.hasKey ? frame.key : std::string();
    }

    std::string Where(const std::string& message) const {
        std::vector<std::string> steps;
        for (size_t i = 1; i < stack_.size(); ++i) steps.push_back(stack_[i].step);
        if (!stack_.empty() && (stack_.back().value->is_array() || stack_.back().hasKey)) {
            steps.push_back(PendingStep());
        }
        return JsonText::Where(file_, JsonText::Pointer(steps), message);
    }

    BasicJson* Add(BasicJson&& value) {
        if (stack_.empty()) {
            root_ = std::move(value);
            return &root_;
        }
        Frame& frame = stack_.back();
        if (frame.value->is_array()) {
            frame.value->push_back(std::move(value));
            return &frame.value->back();
        }
        BasicJson& slot = (*frame.value)[frame.key];
        slot = std::move(value);
        frame.hasKey = false;
        return &slot;
    }

    bool Open(BasicJson&& container) {
        ++opened_;
        if (stack_.size() >= static_cast<size_t>(JsonText::MAX_DEPTH)) {
            error_ = Where("nested deeper than " + std::to_string(JsonText::MAX_DEPTH) + " levels at " +
                           At(text_, FindNth(text_, opened_, false)));
            return false;
        }
        std::string step = PendingStep();
        // Pointers into the document stay valid: a container only grows while it is the
        // innermost one, and then nothing inside it is on the stack.
        BasicJson* value = Add(std::move(container));
        stack_.push_back(Frame{value, std::move(step), {}, false});
        return true;
    }

    bool Close() {
        stack_.pop_back();
        return true;
    }

    std::string_view text_;
    const std::string& file_;
    BasicJson& root_;
    std::vector<Frame> stack_;
    size_t opened_ = 0;
    size_t keys_ = 0;
    std::string error_;
};

template <class BasicJson>
bool ParseInto(std::string_view text, const std::string& file, BasicJson& out, std::string& error) {
    BasicJson parsed;
    DomBuilder<BasicJson> builder(text, file, parsed);
    // The parser itself keeps its own stack on the heap, so it is safe on any depth.
    const bool ok = BasicJson::sax_parse(text.data(), text.data() + text.size(), &builder);
    if (!ok) {
        error = builder.error().empty() ? JsonText::Where(file, "/", "not valid JSON") : builder.error();
        return false;
    }
    out = std::move(parsed);
    return true;
}

}  // namespace

bool JsonText::Parse(std::string_view text, const std::string& file, nlohmann::json& out,
                     std::string& error) {
    return ParseInto(text, file, out, error);
}

bool JsonText::Parse(std::string_view text, const std::string& file, nlohmann::ordered_json& out,
                     std::string& error) {
    return ParseInto(text, file, out, error);
}

JsonText::Position JsonText::PositionOf(std::string_view text, size_t offset) {
    if (offset > text.size()) offset = text.size();
    Position p;
    for (size_t i = 0; i < offset; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\n') {
            ++p.line;
            p.column = 1;
        } else if ((c & 0xC0) != 0x80) {  // continuation bytes belong to the character before
            ++p.column;
        }
    }
    return p;
}

std::string JsonText::Pointer(const std::vector<std::string>& steps) {
    if (steps.empty()) return "/";
    std::string pointer;
    for (const std::string& step : steps) {
        pointer += '/';
        for (const char c : step) {
            if (c == '~') {
                pointer += "~0";
            } else if (c == '/') {
                pointer += "~1";
            } else {
                pointer += c;
            }
        }
    }
    return pointer;
}

std::string JsonText::Where(std::string_view file, std::string_view pointer, std::string_view message) {
    std::string where;
    where.reserve(file.size() + pointer.size() + message.size() + 4);
    where.append(file).append(": ").append(pointer).append(": ").append(message);
    return where;
}

}  // namespace engine
