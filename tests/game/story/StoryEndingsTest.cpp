#include <gtest/gtest.h>

#include "game/story/DecisionNodeModel.h"
#include "game/story/StoryEndings.h"

using namespace yandrel;

TEST(StoryEndings, AnEndingShowsAnEndingComicsAndNoLevel) {
    const struct {
        const char* nextLevel;
        const char* nextComics;
        const char* ending;
    } cases[] = {
        {"", "end_001_beacon", "end_001_beacon"},
        {"Lvl_003A", "end_001_beacon", ""},  // the story goes on after the comics
        {"", "com_002_forest", ""},          // an ordinary comics ends nothing
        {"", "ending_a", ""},                // the game asks its question, yet only "end_" is an ending
        {"", "End_a", ""},                   // the prefix is compared case-sensitively
        {"", "", ""},
    };
    for (const auto& c : cases) {
        DecisionNodeModel node("dec_004");
        node.NextLevelScreenId = c.nextLevel;
        node.NextComicsScreenId = c.nextComics;
        EXPECT_EQ(StoryEndings::EndingOf(node), c.ending) << c.nextLevel << " " << c.nextComics;
    }
}
