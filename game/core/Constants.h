// Compile-time constants of the game, and the two analytics settings.
#pragma once

#include <string>

namespace yandrel {

struct Constants {
    static constexpr const char* DECISION_DATA_STAGE1_PATH_JSON = "DecisionData/decisions_stage1";
    static constexpr const char* DECISION_SCREENS_DATA_STAGE1_PATH_JSON = "ScreenData/screens_stage1";
    static constexpr const char* LOCA_PATH_JSON = "loca";
    // The cast that dialogue pages name as their speakers (CharacterList).
    static constexpr const char* CHARACTERS_PATH = "Characters";
    static constexpr const char* DEFAULT_LANGUAGE = "SK";
    static constexpr const char* PLAYER_PROFILE_FILENAME = "profile.DATA";
    static constexpr float DEFAULT_PROJECTION_SCALE = 1.0f;
    static constexpr const char* INITIAL_LEVEL_AND_TUTORIAL_ID = "Lvl_001A";
    static constexpr const char* INITIAL_DECISION_ID = "dec_000";
    static constexpr const char* TUTORIAL_END_ID = "loc_tutorial_end";

    // Settings, not code (engine::ServiceSettings: the environment variables
    // YANDREL_ANALYTICS_TOKEN and YANDREL_ANALYTICS_URL, else the settings file in the
    // persistent data folder): the analytics project token (a 36-character UUID) and the
    // service's API base URL. Empty when not configured; analytics then stay off.
    static std::string INFINARIO_TOKEN();
    static std::string API_BASE_URL();
};

}  // namespace yandrel
