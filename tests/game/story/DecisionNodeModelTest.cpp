/*
 * Pins down when a decision is blocked, using nodes linked by hand without any story files. A node
 * is blocked once it is accepted itself, when it has parents and none is accepted, when a required
 * decision is unaccepted, or when a blocking one is accepted. The tests set the public lists and
 * WasAccepted flags directly, then ask IsBlocked. The last test covers the static list of accepted
 * ids, which is separate from those flags.
 */
#include <gtest/gtest.h>

#include <memory>

#include "game/story/AcceptedDecisionsModel.h"
#include "game/story/DecisionNodeModel.h"

using namespace yandrel;

namespace {

// A small graph: each case links the node under test to fresh neighbours.
struct Graph {
    DecisionNodeModel node{"dec_010"};
    DecisionNodeModel parentA{"dec_001"}, parentB{"dec_002"};
    DecisionNodeModel requiredA{"dec_003"}, requiredB{"dec_005"}, blocking{"dec_004"};
};

// The arrange step is a plain function pointer, so the lambdas in the table cannot capture and
// have to reach the nodes through the Graph they are given.
struct BlockCase {
    const char* what;
    void (*arrange)(Graph&);
    bool blocked;
};

}  // namespace

// An empty list passes its test, so an unaccepted node without links is open. Parents need one
// acceptance between them, while required decisions need all of theirs.
TEST(DecisionNodeModel, IsBlockedFollowsItsFourTests) {
    const BlockCase cases[] = {
        {"root, nothing accepted, no requirements", [](Graph&) {}, false},
        {"root already accepted", [](Graph& g) { g.node.WasAccepted = true; }, true},
        {"two parents, one accepted",
         [](Graph& g) {
             g.node.ParentDecisions = {&g.parentA, &g.parentB};
             g.parentB.WasAccepted = true;
         },
         false},
        {"parents all unaccepted, no other lists",
         [](Graph& g) { g.node.ParentDecisions = {&g.parentA, &g.parentB}; }, true},
        {"accepted parent, empty lists",
         [](Graph& g) {
             g.node.ParentDecisions = {&g.parentA};
             g.parentA.WasAccepted = true;
         },
         false},
        {"required decision not yet accepted", [](Graph& g) { g.node.RequiredDecisions = {&g.requiredA}; }, true},
        // Each required decision must be accepted, not just one of them.
        {"two required decisions, one accepted",
         [](Graph& g) {
             g.node.RequiredDecisions = {&g.requiredA, &g.requiredB};
             g.requiredB.WasAccepted = true;
         },
         true},
        {"two required decisions, both accepted",
         [](Graph& g) {
             g.node.RequiredDecisions = {&g.requiredA, &g.requiredB};
             g.requiredA.WasAccepted = true;
             g.requiredB.WasAccepted = true;
         },
         false},
        {"own required decision, unaccepted", [](Graph& g) { g.node.RequiredDecisions = {&g.node}; }, true},
        {"own required decision, accepted",
         [](Graph& g) {
             // A node that requires itself cannot open: unaccepted, its requirement fails;
             // accepted, its own acceptance blocks it.
             g.node.RequiredDecisions = {&g.node};
             g.node.WasAccepted = true;
         },
         true},
        {"blocking decision accepted although all required are",
         [](Graph& g) {
             // The requirement is met on purpose, so the blocking decision alone accounts for the
             // result.
             g.node.RequiredDecisions = {&g.requiredA};
             g.requiredA.WasAccepted = true;
             g.node.BlockingDecisions = {&g.blocking};
             g.blocking.WasAccepted = true;
         },
         true},
        {"blocking decision not accepted", [](Graph& g) { g.node.BlockingDecisions = {&g.blocking}; }, false},
        {"repeated parent counts once in effect",
         [](Graph& g) {
             g.node.ParentDecisions = {&g.parentA, &g.parentA};
             g.parentA.WasAccepted = true;
         },
         false},
    };
    for (const BlockCase& c : cases) {
        // A new graph for each case keeps accepted flags and links from leaking into the next one.
        auto g = std::make_unique<Graph>();
        c.arrange(*g);
        EXPECT_EQ(g->node.IsBlocked(), c.blocked) << c.what;
    }
}

TEST(DecisionNodeModel, OnlyDirectNeighboursCount) {
    Graph g;
    DecisionNodeModel grandparent{"dec_000"};
    grandparent.WasAccepted = true;
    // The accepted node is two links away: parentA is itself unaccepted, and it is the only parent
    // the node looks at.
    g.parentA.ParentDecisions = {&grandparent};
    g.node.ParentDecisions = {&g.parentA};
    EXPECT_TRUE(g.node.IsBlocked()) << "an accepted grandparent does not visit the parent";
}

TEST(AcceptedDecisionsModel, InitModelStartsAnEmptyListThatKeepsAcceptanceOrder) {
    // The list is static, so ids from earlier use stay in it until InitModel clears it.
    AcceptedDecisionsModel::AcceptedDecisionsId = {"old"};
    AcceptedDecisionsModel::InitModel();
    EXPECT_TRUE(AcceptedDecisionsModel::AcceptedDecisionsId.empty());
    // The ids are deliberately out of alphabetical order, so a list that sorted them would fail
    // the comparison.
    for (const char* id : {"dec_000", "dec_002", "dec_001"}) AcceptedDecisionsModel::AcceptedDecisionsId.push_back(id);
    EXPECT_EQ(AcceptedDecisionsModel::AcceptedDecisionsId, (std::vector<std::string>{"dec_000", "dec_002", "dec_001"}));
}
