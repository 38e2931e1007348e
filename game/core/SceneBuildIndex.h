// The game's scenes by build index. kSceneNames is the one list of scenes: scene i is the
// content file content/scenes/<kSceneNames[i]>.json.
#pragma once

#include <array>

namespace yandrel {

enum class SceneBuildIndex {
    Init = 0,
    Language = 1,
    Gdpr = 2,
    MainMenu = 3,
    Settings = 4,
    Load = 5,
    Ingame = 6,
    Tutorial = 7,
    Credits = 8,
    Donate = 9,
};

inline constexpr std::array<const char*, 10> kSceneNames = {
    "Init", "Language", "Gdpr", "MainMenu", "Settings", "Load", "Ingame", "Tutorial", "Credits", "Donate"};

constexpr int ToInt(SceneBuildIndex index) { return static_cast<int>(index); }

}  // namespace yandrel
