// Small shared operations of the story model (the level lookups and text helpers).
#pragma once

#include <optional>
#include <string>

#include "engine/content/Assets.h"
#include "engine/content/Template.h"
#include "engine/render/Texture.h"

namespace yandrel {
struct LevelList;
}

namespace yandrel::Extensions {

// The level screen template of a level id: the first level of the in-game configuration for
// "Lvl_001A" (while an in-game scene exists), otherwise the first template of the list whose name begins with
// `prefix` (exactly, letter case counts); empty when none does.
engine::AssetRef<engine::Template> FindLevelWithPrefix(const std::string& prefix, const LevelList& levelList);

// The level list from its resource path "LevelList". Empty, with `fault` naming the file and
// saying why, when it cannot be loaded or lists no level at all (the loader logs the faults
// of single entries with their JSON paths itself).
engine::AssetRef<LevelList> LoadLevelList(std::string& fault);

// FindLevelWithPrefix over the level list from its resource path. Empty, with `fault` naming
// the list and the level ids it does hold, when the list is unusable or has no such level.
engine::AssetRef<engine::Template> FindLevelInLevelList(const std::string& levelId, std::string& fault);

// The screenshot of the list whose name equals `name` exactly, not loaded yet; empty when
// none does.
engine::AssetLink<engine::Sprite> FindScreenshot(const std::string& name, const LevelList& levelList);

// An empty text is returned unchanged; otherwise the first character in lower case followed
// by the rest unchanged ("Lvl_001A" -> "lvl_001A").
std::string ToLowercaseFirstLetter(const std::string& origin);
std::optional<std::string> ToLowercaseFirstLetter(const std::optional<std::string>& origin);

}  // namespace yandrel::Extensions
