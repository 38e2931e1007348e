#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine/content/Assets.h"
#include "engine/content/Content.h"
#include "game/core/Constants.h"
#include "game/story/DecisionTreeDefinition.h"
#include "game/story/StoryExtensions.h"
#include "tests/support/JsonProbe.h"

using namespace yandrel;
namespace fs = std::filesystem;

namespace {

// The frozen story of the rule tests (tests/data/story-fixture) as the game reads it: its two
// story files and the level templates they name.
class StoryAsShipped : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = engine::Content::Root();
        engine::Content::SetRoot(content_.string());
        engine::Assets::ClearCache();
        tree_ = DecisionTreeDefinition::InitFrom(Constants::DECISION_DATA_STAGE1_PATH_JSON,
                                                 Constants::DECISION_SCREENS_DATA_STAGE1_PATH_JSON);
    }
    void TearDown() override {
        engine::Assets::ClearCache();
        engine::Content::SetRoot(previous_);
    }
    void Accept(const std::vector<std::string>& ids) {
        for (const std::string& id : ids) {
            ASSERT_FALSE(tree_->Get(id).IsBlocked()) << id << " is offered before it is accepted";
            tree_->Get(id).WasAccepted = true;
        }
    }
    // The decisions that are open now, of the six.
    std::vector<std::string> Open() const {
        std::vector<std::string> open;
        for (const char* id : {"dec_000", "dec_001", "dec_002", "dec_003", "dec_004", "dec_005"})
            if (!tree_->Get(id).IsBlocked()) open.push_back(id);
        return open;
    }
    // The `_id` of every DecisionNodeBehaviour in a template from the object at `path` down,
    // in file order.
    static void CollectDecisionPoints(const test::JsonProbe& file, const std::string& path,
                                      std::vector<std::string>& ids) {
        for (size_t i = 0; i < file.Size(path + "/components"); ++i) {
            const std::string c = path + "/components/" + std::to_string(i);
            if (file.IsText(c + "/type") && file.Text(c + "/type") == "DecisionNodeBehaviour")
                ids.push_back(file.IsText(c + "/_id") ? file.Text(c + "/_id") : "");
        }
        for (size_t i = 0; i < file.Size(path + "/children"); ++i)
            CollectDecisionPoints(file, path + "/children/" + std::to_string(i), ids);
    }

    const fs::path content_ = fs::path(YANDREL_STORY_FIXTURE_DIR);
    std::string previous_;
    std::unique_ptr<DecisionTreeDefinition> tree_;
};

}  // namespace

// Both roads through the village: what is open after each step, and on the watchtower which
// of the two endings each road allows (the torch comes only from the forest, the oil only
// from the river).
TEST_F(StoryAsShipped, EachRoadOpensItsOwnEndingOnTheLastLevel) {
    struct Case {
        const char* road;
        std::vector<std::string> accepted;
        std::vector<std::string> open;
    };
    const std::vector<Case> cases = {
        {"a new game", {}, {"dec_000", "dec_001"}},
        {"forest: into the trees", {"dec_000"}, {"dec_002"}},
        {"forest: up the steps", {"dec_000", "dec_002"}, {"dec_004"}},
        {"river: to the jetty", {"dec_001"}, {"dec_003"}},
        {"river: across on the ferry", {"dec_001", "dec_003"}, {"dec_005"}},
    };
    for (const Case& c : cases) {
        SetUp();
        Accept(c.accepted);
        EXPECT_EQ(Open(), c.open) << c.road;
    }
}

TEST_F(StoryAsShipped, TheWatchtowerRefusesTheOtherRoadsEndingForItsOwnReason) {
    Accept({"dec_000", "dec_002"});
    const DecisionNodeModel& lantern = tree_->Get("dec_005");
    EXPECT_TRUE(lantern.WasAnyParentVisited());
    EXPECT_TRUE(lantern.IsBlockedByAnyDecision()) << "a forest player is blocked by dec_000";

    SetUp();
    Accept({"dec_001", "dec_003"});
    const DecisionNodeModel& beacon = tree_->Get("dec_004");
    EXPECT_TRUE(beacon.WasAnyParentVisited());
    EXPECT_FALSE(beacon.IsBlockedByAnyDecision());
    EXPECT_FALSE(beacon.AreAllRequiredDecisionsAccepted()) << "a river player lacks dec_000";
}

// Every decision stands on its level as exactly one decision point, and what follows it is a
// level of the level list and the comics the story names.
TEST_F(StoryAsShipped, EveryDecisionHasItsPointOnItsLevelAndLeadsToAListedLevel) {
    std::map<std::string, std::vector<std::string>> pointsByLevel;
    for (const char* level : {"Lvl_001A", "Lvl_002A", "Lvl_002B", "Lvl_003A"}) {
        const fs::path file = content_ / "templates" / (std::string(level) + ".json");
        ASSERT_TRUE(fs::exists(file)) << level;
        CollectDecisionPoints(test::JsonProbe::FromFile(file), "", pointsByLevel[level]);
    }
    struct Row {
        const char *id, *level, *next, *comics;
    };
    const Row rows[] = {
        {"dec_000", "Lvl_001A", "Lvl_002A", "com_002_forest"},
        {"dec_001", "Lvl_001A", "Lvl_002B", ""},
        {"dec_002", "Lvl_002A", "Lvl_003A", ""},
        {"dec_003", "Lvl_002B", "Lvl_003A", ""},
        {"dec_004", "Lvl_003A", "", "end_001_beacon"},
        {"dec_005", "Lvl_003A", "", "end_002_lantern"},
    };
    size_t points = 0;
    for (const Row& row : rows) {
        const DecisionNodeModel& node = tree_->Get(row.id);
        EXPECT_EQ(node.CurrentLevelScreenId, row.level) << row.id;
        EXPECT_EQ(node.NextLevelScreenId, row.next) << row.id;
        EXPECT_EQ(node.NextComicsScreenId, row.comics) << row.id;
        const auto& onLevel = pointsByLevel[row.level];
        EXPECT_EQ(std::count(onLevel.begin(), onLevel.end(), row.id), 1) << row.id << " on " << row.level;
        if (*row.next) {
            std::string fault;
            EXPECT_TRUE(Extensions::FindLevelInLevelList(row.next, fault)) << row.id << ": " << fault;
        }
    }
    for (const auto& [level, ids] : pointsByLevel) points += ids.size();
    EXPECT_EQ(points, std::size(rows)) << "no level has a decision point the story does not know";
}
