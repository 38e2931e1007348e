/*
 * Tests how the decision tree is built from its two JSON files, one for the decisions and their
 * links and one for the screens attached to them. The StoryFiles fixture points the global content
 * root at a temporary folder, Write fills it, and Build loads the tree through the same path
 * constants the shipped story uses. Most tests then look nodes up by id and compare links by
 * address; the others expect an exception whose message names the place of the fault. The final
 * test leaves the fixture out and loads the shipped story.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/base/Log.h"
#include "engine/content/Content.h"
#include "game/core/Constants.h"
#include "game/story/DecisionGraphException.h"
#include "game/story/DecisionTreeDefinition.h"
#include "game/story/UnknownDecisionNodeIdException.h"

using namespace yandrel;
namespace fs = std::filesystem;

namespace {

// Writes the two story files into a fresh content root for one test.
class StoryFiles : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = engine::Content::Root();
        // The process id and the test name make the folder unique, so test processes running side
        // by side do not delete each other's files.
        root_ = fs::temp_directory_path() / ("yandrel-story-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an aborted run with the same process id and test may have left, since a
        // stale file would be loaded as if this test had written it.
        fs::remove_all(root_);
        fs::create_directories(root_ / "Resources/DecisionData");
        fs::create_directories(root_ / "Resources/ScreenData");
        engine::Content::SetRoot(root_.string());
    }
    void TearDown() override {
        // The root is global to the process. It has to go back to its former value, or later tests
        // would look for their content in the folder deleted next.
        engine::Content::SetRoot(previous_);
        fs::remove_all(root_);
    }
    // An empty string means that the file is not written at all, which is how the missing-file
    // cases are made. It does not remove a file from an earlier call; a non-empty string replaces
    // the old contents.
    void Write(const std::string& decisions, const std::string& screens) {
        if (!decisions.empty())
            std::ofstream(root_ / "Resources/DecisionData/decisions_stage1.json") << decisions;
        if (!screens.empty()) std::ofstream(root_ / "Resources/ScreenData/screens_stage1.json") << screens;
    }
    std::unique_ptr<DecisionTreeDefinition> Build() {
        return DecisionTreeDefinition::InitFrom(Constants::DECISION_DATA_STAGE1_PATH_JSON,
                                                Constants::DECISION_SCREENS_DATA_STAGE1_PATH_JSON);
    }
    // The three lists are the raw inside of a JSON array, so ids must come already quoted and
    // separated by commas. Mind the order: parents, blocking, required. Node("d1", "\"d0\"") gives
    // d1 the single parent d0 and leaves the other two lists present but empty, as the loader
    // demands all three.
    static std::string Node(const std::string& id, const std::string& parents = "",
                            const std::string& blocking = "", const std::string& required = "") {
        return "{\"Id\":\"" + id + "\",\"ParentDecisions\":[" + parents + "],\"BlockingDecisions\":[" +
               blocking + "],\"RequiredDecisions\":[" + required + "]}";
    }
    fs::path root_;
    std::string previous_;
};

// A valid file without entries, for tests about decisions only: the screens file has to exist even
// when no decision has screens.
const char* kNoScreens = R"({"DecisionScreensData": []})";

}  // namespace

TEST_F(StoryFiles, OneNodeTreeIsItsOwnRoot) {
    Write("{\"DecisionData\":[" + Node("dec_000") + "]}", kNoScreens);
    auto tree = Build();
    DecisionNodeModel& node = tree->Get("dec_000");
    EXPECT_TRUE(node.IsTreeRootDecision());
    EXPECT_FALSE(node.IsBlocked());
    EXPECT_EQ(tree->Nodes().size(), 1u);
}

TEST_F(StoryFiles, LinksFollowTheListsAndKeepRepeats) {
    // dec_001 names dec_002 before that decision appears in the file, so links can be resolved
    // only once every node is known. dec_002 also requires itself, which is no fault.
    Write("{\"DecisionData\":[" + Node("dec_000") + "," +
              Node("dec_001", "\"dec_000\",\"dec_000\"", "\"dec_002\"") + "," +
              Node("dec_002", "\"dec_000\"", "", "\"dec_002\"") + "]}",
          kNoScreens);
    auto tree = Build();
    DecisionNodeModel& one = tree->Get("dec_001");
    ASSERT_EQ(one.ParentDecisions.size(), 2u);
    EXPECT_EQ(one.ParentDecisions[0], &tree->Get("dec_000"));
    EXPECT_EQ(one.ParentDecisions[1], &tree->Get("dec_000"));
    EXPECT_EQ(one.BlockingDecisions, (std::vector<DecisionNodeModel*>{&tree->Get("dec_002")}));
    EXPECT_TRUE(tree->Get("dec_000").ParentDecisions.empty()) << "links point one way only";
    EXPECT_EQ(tree->Get("dec_002").RequiredDecisions[0], &tree->Get("dec_002")) << "self links are accepted";
}

TEST_F(StoryFiles, ScreensAreAttachedAndALaterEntryReplaces) {
    // Entries replace as a whole and are not merged. dec_000 ends with the bare last entry and
    // loses its three screens; dec_001 takes its current and next level from its second entry. The
    // null screen and the unknown key "Extra" are both accepted.
    Write("{\"DecisionData\":[" + Node("dec_000") + "," + Node("dec_001") + "," + Node("dec_002") + "]}",
          R"({"DecisionScreensData": [
                {"Id": "dec_000", "CurrentLevelScreenId": "Lvl_001A", "NextLevelScreenId": "Lvl_002A",
                 "NextComicsScreenId": "Comics_002A"},
                {"Id": "dec_001", "NextLevelScreenId": "lvl_003B", "NextComicsScreenId": null},
                {"Id": "dec_001", "CurrentLevelScreenId": "Lvl_009Z", "nextlevelscreenid": "Lvl_004C", "Extra": 1},
                {"Id": "dec_000"}
             ]})");
    auto tree = Build();
    const DecisionNodeModel& zero = tree->Get("dec_000");
    EXPECT_EQ(zero.CurrentLevelScreenId, "") << "an entry with only Id clears all three";
    EXPECT_EQ(zero.NextLevelScreenId, "");
    EXPECT_EQ(zero.NextComicsScreenId, "");
    const DecisionNodeModel& one = tree->Get("dec_001");
    EXPECT_EQ(one.CurrentLevelScreenId, "Lvl_009Z");
    EXPECT_EQ(one.NextLevelScreenId, "Lvl_004C") << "keys match without regard to letter case";
    EXPECT_EQ(one.NextComicsScreenId, "");
    const DecisionNodeModel& two = tree->Get("dec_002");
    EXPECT_EQ(two.NextLevelScreenId, "") << "no screens entry: no next screen";
}

TEST_F(StoryFiles, IdsAreCaseSensitiveAndUnknownIdsFailWithTheirMessage) {
    // The two ids differ only in letter case and still make two nodes, unlike the JSON keys, where
    // case is ignored.
    Write("{\"DecisionData\":[" + Node("dec_a") + "," + Node("DEC_A", "\"dec_a\"") + "]}", kNoScreens);
    auto tree = Build();
    EXPECT_NE(&tree->Get("dec_a"), &tree->Get("DEC_A"));
    try {
        tree->Get("dec_000");
        FAIL() << "expected UnknownDecisionNodeIdException";
    } catch (const UnknownDecisionNodeIdException& e) {
        EXPECT_STREQ(e.what(), "DecisionTreeModel.Get(): Unknown id provided (dec_000)");
    }
}

TEST_F(StoryFiles, EveryFaultStopsLoadingAndNamesFileJsonPathAndCulprit) {
    struct Case {
        const char* what;
        std::string decisions;
        std::string screens;
        // Text that must occur somewhere in the exception's message; the rest of the message is
        // left open.
        std::string mentions;
    };
    // Valid decisions for the cases whose fault lies in the screens file, so that loading gets as
    // far as that file.
    const std::string ok = "{\"DecisionData\":[" + Node("dec_000") + "]}";
    // Positions in the paths count from 0, so /ParentDecisions/1 is the second parent. In the "not
    // JSON" case the text is 18 characters long and breaks off after the opening bracket; the
    // error is therefore at column 19, where element 0 of the list should begin.
    const Case cases[] = {
        {"missing decisions file", "", kNoScreens, "DecisionData/decisions_stage1"},
        {"missing screens file", ok, "", "ScreenData/screens_stage1"},
        {"not JSON", "{\"DecisionData\": [", kNoScreens,
         "decisions_stage1.json: /DecisionData/0: not valid JSON at line 1, column 19"},
        {"wrong type", R"({"DecisionData": [{"Id": 7, "ParentDecisions": []}]})", kNoScreens,
         "/DecisionData/0/Id"},
        {"no DecisionData", R"({"Decisions": []})", kNoScreens,
         "decisions_stage1.json: the key DecisionData is missing"},
        {"entry without a list",
         R"({"DecisionData": [{"Id": "dec_000", "ParentDecisions": [], "RequiredDecisions": []}]})",
         kNoScreens,
         "decisions_stage1.json: /DecisionData/0/BlockingDecisions: decision dec_000 has no "
         "BlockingDecisions"},
        {"repeated id", "{\"DecisionData\":[" + Node("dec_000") + "," + Node("dec_000") + "]}", kNoScreens,
         "/DecisionData/1/Id: the decision id dec_000 is given twice (first at /DecisionData/0)"},
        {"unknown parent", "{\"DecisionData\":[" + Node("dec_000", "\"dec_000\",\"dec_404\"") + "]}",
         kNoScreens,
         "/DecisionData/0/ParentDecisions/1: decision dec_000 names the unknown decision dec_404 in "
         "ParentDecisions"},
        {"unknown required", "{\"DecisionData\":[" + Node("dec_000", "", "", "\"Dec_000\"") + "]}",
         kNoScreens,
         "/DecisionData/0/RequiredDecisions/0: decision dec_000 names the unknown decision Dec_000"},
        {"screens for an unknown id", ok,
         R"({"DecisionScreensData": [{"Id": "dec_000"}, {"Id": "dec_999"}]})",
         "screens_stage1.json: /DecisionScreensData/1/Id: screens are given for the unknown decision "
         "\"dec_999\""},
    };
    for (const Case& c : cases) {
        // Write leaves existing files alone when given an empty string, so without this the
        // missing-file cases would find the file of the case before.
        fs::remove_all(root_ / "Resources");
        fs::create_directories(root_ / "Resources/DecisionData");
        fs::create_directories(root_ / "Resources/ScreenData");
        Write(c.decisions, c.screens);
        try {
            Build();
            ADD_FAILURE() << c.what << ": loaded";
        } catch (const DecisionGraphException& e) {
            EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos)
                << c.what << ": " << e.what();
        }
    }
}

TEST_F(StoryFiles, ARepeatedScreensEntryIsReportedAndTheLaterOneWins) {
    Write("{\"DecisionData\":[" + Node("dec_000") + "]}",
          R"({"DecisionScreensData": [{"Id": "dec_000", "NextLevelScreenId": "Lvl_002A"},
                                      {"Id": "dec_000", "NextLevelScreenId": "Lvl_002B"}]})");
    // A repeated screens entry is only logged, whereas a repeated decision id stops loading. The
    // temporary tree lives until the end of this statement, long enough for the comparison.
    EXPECT_EQ(Build()->Get("dec_000").NextLevelScreenId, "Lvl_002B");
    EXPECT_TRUE(
        engine::Log::Contains(engine::LogLevel::Error,
                              "screens_stage1.json: /DecisionScreensData/1/Id: the decision \"dec_000\" has "
                              "screens at /DecisionScreensData/0 already"));
}

// Hostile story files: a chain of 100 000 links through every kind of list, closed into a
// cycle, and a list nested as deep. Building and judging such a graph must neither recurse
// nor loop forever.
TEST_F(StoryFiles, DeepAndCyclicChainsAreBuiltAndJudgedWithoutRecursion) {
    const int kLinks = 100000;
    // Gives the id with its quotes, ready for a list; the node's own id is passed without them
    // because Node adds its own.
    const auto id = [](int i) { return "\"d" + std::to_string(i) + "\""; };
    std::string decisions = "{\"DecisionData\":[";
    for (int i = 0; i < kLinks; ++i) {
        // Adding kLinks before the remainder keeps the value from going negative: for i = 0 it
        // gives 99999, which closes the chain into a ring.
        const int before = (i + kLinks - 1) % kLinks;
        decisions +=
            (i ? "," : "") + Node("d" + std::to_string(i), id(before), id((i + 1) % kLinks), id(before));
    }
    Write(decisions + "]}", kNoScreens);
    auto tree = Build();
    ASSERT_EQ(tree->Nodes().size(), static_cast<size_t>(kLinks));
    EXPECT_EQ(tree->Get("d0").ParentDecisions[0], &tree->Get("d99999")) << "the chain is closed";
    for (const auto& [name, node] : tree->Nodes())
        EXPECT_TRUE(node->IsBlocked()) << name << ": no parent is accepted";
    // d42 has d41 as both parent and required decision, and its blocking decision d43 is
    // unaccepted, so it opens. d40 is blocked by d41 and also still waits for its own parent d39.
    tree->Get("d41").WasAccepted = true;
    EXPECT_FALSE(tree->Get("d42").IsBlocked());
    EXPECT_TRUE(tree->Get("d40").IsBlocked()) << "its blocking decision is accepted";

    // The same deep nesting is used twice: as a list of parents, whose element 0 is then a list
    // instead of an id, and under the unknown key "Notes", which the parser still has to get
    // through.
    std::string nested;
    for (int i = 0; i < kLinks; ++i) nested += "[";
    for (int i = 0; i < kLinks; ++i) nested += "]";
    Write("{\"DecisionData\":[{\"Id\":\"d0\",\"ParentDecisions\":" + nested +
              ",\"BlockingDecisions\":[],\"RequiredDecisions\":[],\"Notes\":" + nested + "}]}",
          kNoScreens);
    try {
        Build();
        ADD_FAILURE() << "a nested list is not a list of ids";
    } catch (const DecisionGraphException& e) {
        EXPECT_NE(std::string(e.what()).find("/DecisionData/0/ParentDecisions/0"), std::string::npos)
            << e.what();
    }
}

// The story begins in the village with two roads open: the first decision (the forest path)
// and the river path beside it; everything else waits for one of them.
TEST(ShippedStory, LoadsAndStartsWithItsFirstDecisionOpen) {
    // Without the StoryFiles fixture there is no temporary root, so the path constants lead to the
    // real story files.
    auto tree = DecisionTreeDefinition::InitFrom(Constants::DECISION_DATA_STAGE1_PATH_JSON,
                                                 Constants::DECISION_SCREENS_DATA_STAGE1_PATH_JSON);
    DecisionNodeModel& first = tree->Get(Constants::INITIAL_DECISION_ID);
    EXPECT_FALSE(first.IsBlocked());
    for (const auto& [id, node] : tree->Nodes()) {
        if (id != Constants::INITIAL_DECISION_ID) {
            // With nothing accepted yet, dec_001 is the only decision besides the initial one that
            // may be open. A new decision without parents or requirements would fail here under
            // its id.
            EXPECT_EQ(node->IsBlocked(), id != "dec_001") << id;
        }
    }
}
