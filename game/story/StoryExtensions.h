// Small shared operations of the story model (the level lookups and text helpers).
#pragma once

#include <optional>
#include <string>

namespace yandrel::Extensions {

// An empty text is returned unchanged; otherwise the first character in lower case followed
// by the rest unchanged ("Lvl_001A" -> "lvl_001A").
std::string ToLowercaseFirstLetter(const std::string& origin);
std::optional<std::string> ToLowercaseFirstLetter(const std::optional<std::string>& origin);

}  // namespace yandrel::Extensions
