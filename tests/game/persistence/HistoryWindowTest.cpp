// The paused menu's history on a level: its rows in the order seen with their plain texts, and
// (in the profile's language, Slovak here), and a tap on a row telling whatever reads texts aloud which entry was chosen.
#include <gtest/gtest.h>

#include "engine/object/World.h"
#include "game/core/RoadHistory.h"
#include "game/persistence/HistoryWindowBehaviour.h"
#include "tests/support/HeadlessGame.h"

namespace yandrel {
namespace {

class HistoryWindowTest : public test::HeadlessGameTest {};

TEST_F(HistoryWindowTest, RowsReadInOrderAndATapOnOneTellsItsPlainText) {
    options.level = "Lvl_001A";
    ASSERT_TRUE(Boot());
    ASSERT_TRUE(Wait(0.5));
    RoadHistory::Add({HistoryEntry::Kind::Dialogue, "loc_dialogue_zora", "loc_character_zora", {}, {}});
    RoadHistory::Add({HistoryEntry::Kind::Decision, "loc_dec_000_blocked_part_1", "loc_dec_000_blocked_part_2",
                      "dec_000", "blocked"});
    std::vector<std::pair<size_t, std::string>> chosen;
    HistoryWindowBehaviour::EntryChosen = [&chosen](size_t index, const std::string& text) {
        chosen.emplace_back(index, text);
    };
    ASSERT_TRUE(TapUi("PauseButton"));
    ASSERT_TRUE(Frames(2));
    ASSERT_TRUE(TapUi("HistoryButton"));
    ASSERT_TRUE(Frames(3));
    auto* window = world().FindFirst<HistoryWindowBehaviour>();
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->EntryCount(), 3u);
    EXPECT_EQ(window->EntryText(0).rfind("Námestie v Jasenovej.", 0), 0u) << window->EntryText(0);
    EXPECT_EQ(window->EntryText(1).rfind("Zora: Mara, si to ty?", 0), 0u) << window->EntryText(1);
    EXPECT_EQ(window->EntryText(2), "Lesná cesta: Už si sa rozhodla pre rieku. Les počká na iný večer.");
    EXPECT_EQ(window->FirstShown(), 0u);
    EXPECT_EQ(window->EndShown(), 3u) << "all three fit";

    ASSERT_TRUE(TapUi("HistoryWindow/Backdrop/Entries/Entry2"));
    ASSERT_TRUE(Frames(1));
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(chosen[0].first, 1u);
    EXPECT_EQ(chosen[0].second, window->EntryText(1));
    HistoryWindowBehaviour::EntryChosen = nullptr;

    ASSERT_TRUE(TapUi("HistoryWindow/Backdrop/CloseButton"));
    ASSERT_TRUE(Frames(2));
    EXPECT_EQ(world().FindFirst<HistoryWindowBehaviour>(), nullptr);
}

}  // namespace
}  // namespace yandrel
