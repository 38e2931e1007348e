#include "game/story/StoryFileReader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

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

    const struct {
        const char* json;
        const char* read;  // Id|Current|Next|Comics of the one entry; null: declined
    } screenCases[] = {
        {R"({"DecisionScreensData":[{"Id":"dec_000","CurrentLevelScreenId":"Lvl_001A","NextLevelScreenId":"","nextcomicsscreenid":"Comics_01"}]})",
         "dec_000|Lvl_001A||Comics_01"},
        // A screen id may be null, as the shipped file writes a decision without comics.
        {R"({"DecisionScreensData":[{"Id":"a","CurrentLevelScreenId":null,"NextLevelScreenId":null,"NextComicsScreenId" : null }]})",
         "a|||"},
        {R"({"DecisionScreensData":[{"Id":null}]})", nullptr},                                  // the id may not
        {R"({"DecisionScreensData":[{"Id":"a","NextComicsScreenId":nul}]})", nullptr},          // not JSON
        {R"({"DecisionScreensData":[{"Id":"a","NextComicsScreenId":null,"NextComicsScreenId":"c"}]})", nullptr},
    };
    for (const auto& c : screenCases) {
        SCOPED_TRACE(c.json);
        RawDecisionScreensContainer screens;
        ASSERT_EQ(StoryFileReader::TryRead(c.json, screens), c.read != nullptr);
        if (!c.read) continue;
        ASSERT_EQ(screens.DecisionScreensData->size(), 1u);
        const RawDecisionScreensData& s = screens.DecisionScreensData->front();
        EXPECT_EQ(s.Id + "|" + s.CurrentLevelScreenId + "|" + s.NextLevelScreenId + "|" + s.NextComicsScreenId,
                  c.read);
    }
}

// The shipped story files take the fast way, and read as the full reader reads them.
TEST(StoryFileReader, ReadsTheShippedStoryFiles) {
    const auto read = [](const char* file) {
        std::ifstream in(std::string(YANDREL_STORY_FIXTURE_DIR) + "/Resources/" + file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    };
    const std::string decisions = read("DecisionData/decisions_stage1.json");
    RawDecisionDataContainer fastDecisions;
    ASSERT_TRUE(StoryFileReader::TryRead(decisions, fastDecisions));
    EXPECT_EQ(*fastDecisions.DecisionData,
              *JsonDeserializer::Deserialize<RawDecisionDataContainer>(decisions).DecisionData);

    const std::string screens = read("ScreenData/screens_stage1.json");
    ASSERT_NE(screens.find("null"), std::string::npos) << "the file this test is about has a null screen id";
    RawDecisionScreensContainer fastScreens;
    ASSERT_TRUE(StoryFileReader::TryRead(screens, fastScreens));
    const auto full = JsonDeserializer::Deserialize<RawDecisionScreensContainer>(screens);
    ASSERT_EQ(fastScreens.DecisionScreensData->size(), full.DecisionScreensData->size());
    for (size_t i = 0; i < full.DecisionScreensData->size(); ++i) {
        const RawDecisionScreensData& a = (*fastScreens.DecisionScreensData)[i];
        const RawDecisionScreensData& b = (*full.DecisionScreensData)[i];
        EXPECT_EQ(a.Id + "|" + a.CurrentLevelScreenId + "|" + a.NextLevelScreenId + "|" + a.NextComicsScreenId,
                  b.Id + "|" + b.CurrentLevelScreenId + "|" + b.NextLevelScreenId + "|" + b.NextComicsScreenId);
    }
}

}  // namespace
}  // namespace yandrel
