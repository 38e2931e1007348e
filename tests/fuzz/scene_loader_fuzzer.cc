// libFuzzer target for scene and template files: any bytes, read as a scene file and as a
// template, must give a tree or errors naming the file and the JSON path, never a crash, a
// leak, undefined behaviour or a run off the stack, however deep the objects nest or the
// templates place each other. Templates named by the input are looked up under an empty
// content folder, so every such placement is a fault the loader must report.
// (A .cc file so that the unit test glob, which takes tests/**/*.cpp, leaves it to clang.)
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/content/Content.h"
#include "engine/content/JsonText.h"
#include "engine/content/SceneLoader.h"
#include "engine/content/Template.h"

namespace {

const std::filesystem::path& ContentRoot() {
    static const std::filesystem::path root = [] {
        auto path = std::filesystem::temp_directory_path() / ("yandrel-scene-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path / "scenes");
        engine::Content::SetRoot(path.string());
        // Below every level: the faults the inputs provoke are the point, not news.
        engine::Log::SetConsoleLevel(static_cast<engine::LogLevel>(-1));
        return path;
    }();
    return root;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::filesystem::path& root = ContentRoot();
    const std::string text(reinterpret_cast<const char*>(data), size);

    // As a scene file.
    {
        std::ofstream(root / "scenes" / "Fuzz.json", std::ios::binary | std::ios::trunc) << text;
        std::vector<std::unique_ptr<engine::SceneObject>> roots;
        engine::SceneLoader::BuildScene("Fuzz", roots);
    }

    // As a template, through the same parser the asset loader uses.
    nlohmann::json parsed;
    std::string error;
    if (!engine::JsonText::Parse(text, "templates/Fuzz.json", parsed, error)) {
        if (error.empty()) std::abort();  // a refusal always says why
        return 0;
    }
    const engine::Template tpl("templates/Fuzz", std::make_shared<const nlohmann::json>(std::move(parsed)));
    std::vector<std::string> errors;
    engine::SceneLoader::BuildTemplate(tpl, errors);
    engine::Log::ClearRecord();
    return 0;
}
