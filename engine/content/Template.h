// A stored object tree (a level screen, a window, the tap marker, ...) that the game copies
// into the scene with Instantiate. Loaded from content/templates/<name>.json.
#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace engine {

class Template {
public:
    Template(std::string path, std::shared_ptr<const nlohmann::json> root);

    const std::string& path() const { return path_; }
    // The asset name: the file name without folder and extension.
    const std::string& name() const { return name_; }
    const nlohmann::json& root() const { return *root_; }

private:
    std::string path_;
    std::string name_;
    std::shared_ptr<const nlohmann::json> root_;
};

}  // namespace engine
