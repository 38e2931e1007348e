// Base of every in-game screen (level screens, comics screens). Before its first frame a
// screen reports its screen name to analytics.
#pragma once

#include <string>
#include <string_view>

#include "engine/object/Component.h"

namespace yandrel {

class IngameScreenBehaviour : public engine::Component {
public:
    // The screen's object name cut to at most 8 characters: whole when shorter, the first 7
    // when the 8th is "_" ("Lvl_001_x" -> "Lvl_001"), else the first 8.
    std::string GetScreenName() const;
    static std::string SpecialParseString(std::string_view name);

protected:
    IngameScreenBehaviour() = default;
    void OnStart() override;
};

}  // namespace yandrel
