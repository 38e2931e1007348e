#include "engine/app/PersistentDataFolder.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/base/Log.h"

namespace engine {
namespace {

struct FolderState {
    std::string overridePath;
};

FolderState& State() {
    static FolderState state;
    return state;
}

std::string WithoutTrailingSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

}  // namespace

void PersistentDataFolder::SetPath(const std::string& path) {
    State().overridePath = WithoutTrailingSlash(path);
}

void PersistentDataFolder::ClearPath() {
    State().overridePath.clear();
}

std::string PersistentDataFolder::DefaultPath() {
    // A relative XDG_DATA_HOME is invalid by the XDG rules and is ignored like an unset one.
    const std::string xdg = Environment("XDG_DATA_HOME");
    if (!xdg.empty() && xdg.front() == '/') return WithoutTrailingSlash(xdg) + "/yandrel";
    const std::string home = Environment("HOME");
    if (!home.empty()) return WithoutTrailingSlash(home) + "/.local/share/yandrel";
    return "yandrel-data";  // no home at all: beside the working folder rather than nowhere
}

std::string PersistentDataFolder::Path() {
    FolderState& state = State();
    const std::string path = state.overridePath.empty() ? DefaultPath() : state.overridePath;
    // Checked on every use (saves and loads are rare): a folder removed while the game runs is
    // made again, so the next save still lands.
    std::error_code error;
    if (!std::filesystem::is_directory(path, error)) {
        std::filesystem::create_directories(path, error);
        if (error) Log::Warning("Could not create the persistent data folder " + path + ": " + error.message());
    }
    return path;
}

}  // namespace engine
