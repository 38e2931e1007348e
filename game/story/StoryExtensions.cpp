/*
 * Finds level templates and screenshots in the level list by name, and prepares text ids.
 * FindLevelInLevelList chains the steps for callers that have only a level id: it loads the list,
 * searches it by prefix, and describes a failure in `fault`.
 */
#include "game/story/StoryExtensions.h"

#include <cctype>

#include "engine/base/Log.h"
#include "engine/content/Content.h"

#include "game/core/Constants.h"
#include "game/core/Definitions.h"
#include "game/core/Main.h"
#include "game/story/LevelList.h"

namespace yandrel::Extensions {

engine::AssetRef<engine::Template> FindLevelWithPrefix(const std::string& prefix,
                                                       const LevelList& levelList) {
    // Before any in-game scene exists (--level is checked at start-up) the list is all there is.
    if (prefix == Constants::INITIAL_LEVEL_AND_TUTORIAL_ID) {
        // Without Definitions the initial level is looked up in the list like any other id.
        if (const Definitions* definitions = Main::Definitions())
            return definitions->InitialLevelDefinitions.InitialLevelStage1;
    }
    for (const LevelList::LevelInfo& info : levelList.Levels) {
        if (!info.Level) continue;
        // The name is read from the link, so templates that do not match are never loaded.
        const std::string name = info.Level.name();
        if (name.compare(0, prefix.size(), prefix) == 0 && name.size() >= prefix.size()) {
            std::string error;
            engine::AssetRef<engine::Template> level = info.Level.Load(&error);
            if (!level) engine::Log::Error("Extensions.FindLevelWithPrefix(): " + error);
            // The first match ends the search even if it failed to load; later entries with the
            // same prefix are not tried. List order therefore matters: "Lvl_001" takes whichever
            // of "Lvl_001A" and "Lvl_001B" comes first.
            return level;
        }
    }
    return {};
}

engine::AssetRef<LevelList> LoadLevelList(std::string& fault) {
    const std::string path = engine::Resources::ContentPath("LevelList");
    std::string error;
    engine::AssetRef<LevelList> list = engine::Resources::Load<LevelList>("LevelList", &error);
    if (!list) {
        fault = "the level list \"LevelList\" cannot be loaded: " + error;
        return {};
    }
    if (list->Levels.empty()) {
        fault = "the level list " + engine::Content::Resolve(path, {".json"}) + " lists no levels";
        return {};
    }
    return list;
}

engine::AssetRef<engine::Template> FindLevelInLevelList(const std::string& levelId, std::string& fault) {
    const engine::AssetRef<LevelList> list = LoadLevelList(fault);
    // LoadLevelList has already filled `fault` here.
    if (!list) return {};
    if (auto level = FindLevelWithPrefix(levelId, *list)) return level;
    std::string known;
    for (size_t i = 0; i < list->Levels.size(); ++i) {
        const auto& level = list->Levels[i].Level;
        // Entries without a template are listed by their zero-based index, so the message still
        // accounts for each entry.
        known += (known.empty() ? "" : ", ") +
                 (level ? level.name() : "entry " + std::to_string(i) + " without a template");
    }
    fault = "no level \"" + levelId + "\" in the level list " +
            engine::Content::Resolve(engine::Resources::ContentPath("LevelList"), {".json"}) + " (it lists " +
            known + ")";
    return {};
}

engine::AssetLink<engine::Sprite> FindScreenshot(const std::string& name, const LevelList& levelList) {
    for (const LevelList::LevelInfo& info : levelList.Levels) {
        if (info.Screenshot && info.Screenshot.name() == name) return info.Screenshot;
    }
    return {};
}

std::string ToLowercaseFirstLetter(const std::string& origin) {
    if (origin.empty()) return origin;
    std::string result = origin;
    // tolower is undefined for negative values other than EOF, which a plain char can hold for
    // non-ASCII bytes, hence the cast to unsigned char first.
    result[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(result[0])));
    return result;
}

std::optional<std::string> ToLowercaseFirstLetter(const std::optional<std::string>& origin) {
    if (!origin) return origin;
    // The dereferenced value is a plain string, so this calls the overload above and does not
    // recurse; an absent text stays absent.
    return ToLowercaseFirstLetter(*origin);
}

}  // namespace yandrel::Extensions
