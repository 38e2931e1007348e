// Object paths: names joined by "/" ("Canvas/Menu/Start"). Empty parts are dropped.
#pragma once

#include <string_view>
#include <vector>

namespace engine {

// The names of a path, pointing into `path` (which must outlive the result).
inline std::vector<std::string_view> SplitObjectPath(std::string_view path) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (start <= path.size()) {
        const size_t slash = path.find('/', start);
        const size_t end = slash == std::string_view::npos ? path.size() : slash;
        if (end > start) parts.push_back(path.substr(start, end - start));
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return parts;
}

}  // namespace engine
