#include "game/story/StoryExtensions.h"

#include <cctype>

namespace yandrel::Extensions {

std::string ToLowercaseFirstLetter(const std::string& origin) {
    if (origin.empty()) return origin;
    std::string result = origin;
    result[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(result[0])));
    return result;
}

std::optional<std::string> ToLowercaseFirstLetter(const std::optional<std::string>& origin) {
    if (!origin) return origin;
    return ToLowercaseFirstLetter(*origin);
}

}  // namespace yandrel::Extensions
