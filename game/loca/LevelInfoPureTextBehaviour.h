// The saved level's information text, on the load screen: when created it gives the
// LocaBehaviour on its own object the text id of the profile's SavedLevelId, "loc_l" + the
// id without its first character + "_info_text" (Lvl_001A and lvl_001A both give
// loc_lvl_001A_info_text, the id the level catalogue builds).
#pragma once

#include <optional>
#include <string>

#include "engine/object/Component.h"

namespace yandrel {

class LevelInfoPureTextBehaviour : public engine::Component {
public:
    // The text id for a saved level id; nothing for an absent or empty one.
    static std::optional<std::string> InfoTextIdOf(const std::optional<std::string>& savedLevelId);

protected:
    void OnCreate() override;
};

}  // namespace yandrel
