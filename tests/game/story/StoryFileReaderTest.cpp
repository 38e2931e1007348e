#include "game/story/StoryFileReader.h"

#include <gtest/gtest.h>

#include "game/story/JsonDeserializer.h"

namespace yandrel {

static bool operator==(const RawDecisionNodeData& a, const RawDecisionNodeData& b) {
    return a.Id == b.Id && a.ParentDecisions == b.ParentDecisions &&
           a.BlockingDecisions == b.BlockingDecisions && a.RequiredDecisions == b.RequiredDecisions;
}

namespace {

// What the fast reader takes it must read exactly as the full reader does; what it declines
// goes to the full reader, which reads it or names the fault.
TEST(StoryFileReader, ReadsWhatTheFullReaderReadsOrDeclines) {
    const struct {
        const char* json;
        bool fast;
    } cases[] = {
        {R"({"DecisionData":[{"Id":"dec_000","ParentDecisions":[],"BlockingDecisions":[],"RequiredDecisions":[]}]})",
         true},
        // Keys in any letter case, fields in any order, spaces and line breaks anywhere.
        {"{ \"decisiondata\" : [ { \"REQUIREDDECISIONS\" : [ ] ,\r\n\t\"id\" : \"b\", \"parentDecisions\": "
         "[\"a\", "
         "\"c\"], \"BlockingDecisions\": [\"c\"] } , {\"Id\":\"a\"} ] }\n",
         true},
        {R"({"DecisionData":[]})", true},
        // A missing list stays absent (the graph builder names it).
        {R"({"DecisionData":[{"Id":"x","ParentDecisions":[]}]})", true},
        // Left to the full reader:
        {R"({"DecisionData":[{"Id":"d\u00e9c"}]})", false},                 // an escape
        {"{\"DecisionData\":[{\"Id\":\"ďalšia\"}]}", false},                // letters beyond ASCII
        {R"({"DecisionData":[{"Id":null}]})", false},                       // null
        {R"({"DecisionData":[{"Id":"a","Note":"x"}]})", false},             // an unknown key
        {R"({"DecisionData":[{"Id":"a","Id":"b"}]})", false},               // a repeated key
        {R"({"DecisionData":[],"DecisionData":[]})", false},                // a repeated list
        {R"({"DecisionData":[{"Id":"a","ParentDecisions":[1]}]})", false},  // a number
        {R"({"DecisionData":[{"Id":"a"}]} x)", false},                      // more after the end
        {R"({"DecisionData":[{"Id":"a"},]})", false},                       // not JSON
        {R"({"DecisionData":[{"Id":"a"})", false},                          // cut short
        {R"({})", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        RawDecisionDataContainer fast;
        ASSERT_EQ(StoryFileReader::TryRead(c.json, fast), c.fast);
        if (!c.fast) continue;
        const auto full = JsonDeserializer::Deserialize<RawDecisionDataContainer>(c.json);
        ASSERT_TRUE(full.DecisionData && fast.DecisionData);
        EXPECT_EQ(*fast.DecisionData, *full.DecisionData);
    }

    RawDecisionScreensContainer screens;
    ASSERT_TRUE(StoryFileReader::TryRead(
        R"({"DecisionScreensData":[{"Id":"dec_000","CurrentLevelScreenId":"Lvl_001A","NextLevelScreenId":"","nextcomicsscreenid":"Comics_01"}]})",
        screens));
    ASSERT_EQ(screens.DecisionScreensData->size(), 1u);
    const RawDecisionScreensData& s = screens.DecisionScreensData->front();
    EXPECT_EQ(s.Id + "|" + s.CurrentLevelScreenId + "|" + s.NextLevelScreenId + "|" + s.NextComicsScreenId,
              "dec_000|Lvl_001A||Comics_01");
    RawDecisionScreensContainer declined;
    EXPECT_FALSE(StoryFileReader::TryRead(R"({"DecisionScreensData":[{"Id":"a","NextLevelScreenId":null}]})",
                                          declined));
}

}  // namespace
}  // namespace yandrel
