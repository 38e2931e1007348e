// The live player profile for the script runner: `profile FIELD VALUE` changes one field and
// saves the whole profile through the game's save path (as the game's own screens do), and
// `expect-profile FIELD VALUE` checks one. Fields by their profile names; values as text:
// true/false, a language name or number, a level id or null, a comma-separated id list
// ("" for an empty list) or null.
#pragma once

#include <optional>
#include <string>

namespace engine {
class World;
}

namespace yandrel::app {

// The field as text, or nothing with `error` set (no profile yet, unknown field).
std::optional<std::string> ReadProfileField(const engine::World& world, const std::string& field,
                                            std::string& error);
// Sets the field and saves; false with `error` set when the value is bad or the save failed.
bool WriteProfileField(engine::World& world, const std::string& field, const std::string& value,
                       std::string& error);

}  // namespace yandrel::app
