// Parses the JSON text of content files (scenes, templates, data assets) so that a broken file
// says where it breaks: "file: /json/path: not valid JSON at line 3, column 14: ...".
// Nesting is capped and repeated keys are refused, so that no reader further on meets a
// file deep enough to run it off the stack, and no authored value is dropped unseen.
#pragma once

#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class JsonText {
public:
    // Objects and lists within each other. A scene object takes two levels per generation
    // (the object and its "children" list), so this leaves room far beyond what the object
    // depth of a scene allows.
    static constexpr int MAX_DEPTH = 256;

    struct Position {
        size_t line = 1;    // 1-based
        size_t column = 1;  // 1-based, in characters (UTF-8 sequences count once)
    };

    // Parses `text` into `out`. False with `error` set ("file: /json/path: message") when the
    // text is not JSON, nests deeper than MAX_DEPTH or repeats a key within one object.
    static bool Parse(std::string_view text, const std::string& file, nlohmann::json& out,
                      std::string& error);
    static bool Parse(std::string_view text, const std::string& file, nlohmann::ordered_json& out,
                      std::string& error);

    // Line and column of a byte offset into `text` (an offset past the end is the end).
    static Position PositionOf(std::string_view text, size_t offset);

    // "/objects/0/name" from {"objects", "0", "name"}; "/" for the document itself. Keys are
    // escaped as JSON pointers ("~" -> "~0", "/" -> "~1").
    static std::string Pointer(const std::vector<std::string>& steps);
    // The one shape of a content message: "file: /json/path: message".
    static std::string Where(std::string_view file, std::string_view pointer, std::string_view message);
};

}  // namespace engine
