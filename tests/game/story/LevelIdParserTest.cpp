#include <gtest/gtest.h>

#include "game/story/LevelIdParser.h"
#include "game/story/StoryExtensions.h"

using namespace yandrel;

TEST(LevelIdParser, ParsesTheIdAtTheStartOfAName) {
    const std::pair<const char*, const char*> cases[] = {
        {"Lvl_001A", "Lvl_001A"},
        {"Lvl_001A(Clone)", "Lvl_001A"},     // a created copy carries a suffix
        {"Lvl_002B_Forest", "Lvl_002B"},
        {"Lvl_003", "Lvl_003"},              // without the final letter: seven characters
        {"lvl_004C", "lvl_004C"},            // a small first letter is accepted
        {"Lvl_005a", "Lvl_005"},             // but only a capital last letter
        {"Lvl_05A", ""},
        {"LVL_001A", ""},
        {"Level_001A", ""},
        {"xLvl_001A", ""},
        {"", ""},
    };
    for (const auto& [name, id] : cases) EXPECT_EQ(LevelIdParser::Parse(name), id) << name;
}

TEST(StoryExtensions, ToLowercaseFirstLetter) {
    EXPECT_EQ(Extensions::ToLowercaseFirstLetter(std::string()), "");
    EXPECT_EQ(Extensions::ToLowercaseFirstLetter(std::string("Lvl_001A")), "lvl_001A");
    EXPECT_EQ(Extensions::ToLowercaseFirstLetter(std::string("X")), "x");
    EXPECT_EQ(Extensions::ToLowercaseFirstLetter(std::optional<std::string>()), std::nullopt);
}
