// The content root (content/ of the source tree by default, --content to override) and
// text resources by resource path ("loca" -> content/Resources/loca.json).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/Assets.h"
#include "engine/files/FileReader.h"

namespace engine {

class Content {
public:
    static void SetRoot(std::string root);
    static const std::string& Root();
    // Full file path of a content path, trying each extension when the path has none that
    // exists as given. Empty when nothing exists.
    static std::string Resolve(std::string_view path, const std::vector<std::string>& extensions);
    // Whole text of a content file of that kind; nullopt with `error` set when it cannot be
    // read or holds more than the kind allows.
    static std::optional<std::string> ReadText(std::string_view path, const FileKind& kind,
                                               std::string* error = nullptr);
};

class Resources {
public:
    // The content path of a resource path ("Comics/c01" -> "Resources/Comics/c01").
    static std::string ContentPath(std::string_view resourcePath);
    static std::optional<std::string> LoadText(std::string_view resourcePath, const FileKind& kind,
                                               std::string* error = nullptr);
    // A data asset by resource path ("LevelList", "Comics/<id>").
    template <class T>
    static AssetRef<T> Load(std::string_view resourcePath, std::string* error = nullptr) {
        return Assets::Load<T>(ContentPath(resourcePath), error);
    }
};

}  // namespace engine
