/*
 * Maps relative content paths to files under one process-wide root and reads their text. Resources
 * puts its folder prefix in front and goes through Content, where Resolve picks the file and
 * FileReader reads it. Since the root is looked up on each call, SetRoot affects later lookups
 * only.
 */
#include "engine/content/Content.h"

#include <filesystem>

namespace engine {
namespace {

std::string& RootSlot() {
#ifdef YANDREL_CONTENT_DIR
    static std::string root = YANDREL_CONTENT_DIR;
#else
    static std::string root = "content";
#endif
    return root;
}

// Content paths are relative and may not climb out of the content root.
bool IsSafeRelative(std::string_view path) {
    // Joining a path that starts with a slash to the root would discard the root.
    if (path.empty() || path.front() == '/') return false;
    std::filesystem::path p{std::string(path)};
    for (const auto& part : p) {
        // Whole path parts are compared: "a/../b" is refused although it stays inside, while
        // "a..b" passes.
        if (part == "..") return false;
    }
    return true;
}

}  // namespace

void Content::SetRoot(std::string root) { RootSlot() = std::move(root); }
const std::string& Content::Root() { return RootSlot(); }

std::string Content::Resolve(std::string_view path, const std::vector<std::string>& extensions) {
    if (!IsSafeRelative(path)) return {};
    std::error_code ec;
    const std::filesystem::path base = std::filesystem::path(Root()) / std::string(path);
    // A path with an extension is tried as given before any suffix is added.
    if (base.has_extension() && std::filesystem::is_regular_file(base, ec)) return base.string();
    for (const std::string& ext : extensions) {
        std::filesystem::path candidate = base;
        // Appends and does not replace, so "c01.v2" becomes "c01.v2.json". The order of
        // `extensions` decides between "loca.json" and "loca.txt".
        candidate += ext;
        if (std::filesystem::is_regular_file(candidate, ec)) return candidate.string();
    }
    if (std::filesystem::is_regular_file(base, ec)) return base.string();
    return {};
}

std::optional<std::string> Content::ReadText(std::string_view path, const FileKind& kind,
                                             std::string* error) {
    const std::string file = Resolve(path, {".json", ".txt"});
    if (file.empty()) {
        if (error) *error = "no content file \"" + std::string(path) + "\" under " + Root();
        return std::nullopt;
    }
    const FileReader::Result read = FileReader::Read(file, kind);
    if (!read.Ok()) {
        // NotFound only when the file went between Resolve and the read.
        if (error) *error = read.error.empty() ? "cannot open " + file : read.error;
        return std::nullopt;
    }
    return std::string(read.text());
}

std::string Resources::ContentPath(std::string_view resourcePath) { return "Resources/" + std::string(resourcePath); }

std::optional<std::string> Resources::LoadText(std::string_view resourcePath, const FileKind& kind,
                                               std::string* error) {
    return Content::ReadText(ContentPath(resourcePath), kind, error);
}

}  // namespace engine
