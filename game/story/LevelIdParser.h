// Level ids at the start of a level screen's name: a capital or small "L", "vl_", three
// digits and at most one capital letter ("Lvl_001A").
#pragma once

#include <string>
#include <string_view>

namespace yandrel {

class LevelIdParser {
public:
    // The level id that `levelName` starts with, or an empty text when it starts with none.
    static std::string Parse(std::string_view levelName);
};

}  // namespace yandrel
