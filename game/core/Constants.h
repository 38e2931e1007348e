// Compile-time constants of the game, and the two analytics settings.
#pragma once

#include <string>

namespace yandrel {

struct Constants {
    static constexpr const char* DECISION_DATA_STAGE1_PATH_JSON = "DecisionData/decisions_stage1";
    static constexpr const char* DECISION_SCREENS_DATA_STAGE1_PATH_JSON = "ScreenData/screens_stage1";
    static constexpr const char* LOCA_PATH_JSON = "loca";
    static constexpr const char* DEFAULT_LANGUAGE = "SK";
    static constexpr const char* PLAYER_PROFILE_FILENAME = "profile.DATA";
    static constexpr float DEFAULT_PROJECTION_SCALE = 1.0f;
    static constexpr const char* INITIAL_LEVEL_AND_TUTORIAL_ID = "Lvl_001A";
    static constexpr const char* INITIAL_DECISION_ID = "dec_000";
    static constexpr const char* TUTORIAL_END_ID = "loc_tutorial_end";

    // Settings, not code: the analytics project token (a 36-character UUID) from the
    // environment variable YANDREL_ANALYTICS_TOKEN (empty: analytics stay off), and the
    // service's API base URL from YANDREL_ANALYTICS_API_URL.
    static std::string INFINARIO_TOKEN();
    static std::string API_BASE_URL();
};

}  // namespace yandrel
