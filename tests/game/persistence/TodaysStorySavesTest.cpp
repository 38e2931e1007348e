// Saves made on each road of the story the game first shipped (tests/data/profiles/todays-story,
// README there) keep their meaning in the shipped content, whatever it has become: Continue
// either goes on on the saved level with the saved decisions taken, or the load screen says
// that the saved game cannot be continued. Never a game on some other level, or with decisions
// the story no longer knows counted as taken.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/object/World.h"
#include "game/core/Definitions.h"
#include "game/core/Main.h"
#include "game/persistence/PlayerProfileModel.h"
#include "game/persistence/ProfileSerializer.h"
#include "game/story/AcceptedDecisionsModel.h"
#include "game/story/DecisionTreeDefinition.h"
#include "game/story/IngameScreenManager.h"
#include "game/story/LevelScreenBehaviour.h"
#include "tests/support/HeadlessGame.h"
#include "tests/support/ReferenceFiles.h"

namespace yandrel {
namespace {

namespace fs = std::filesystem;

class TodaysStorySave : public test::HeadlessGameTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(TodaysStorySave, ContinuesOnItsLevelWithItsDecisionsOrCannotBeContinued) {
    const fs::path file = fs::path(YANDREL_TEST_DATA_DIR) / "profiles" / "todays-story" / (std::string(GetParam()) + ".DATA");
    ASSERT_TRUE(fs::exists(file)) << file;
    fs::copy_file(file, dataDir / "profile.DATA");
    const std::vector<uint8_t> bytes = test::ReadBytes(file);
    const ProfileSerializer::ReadResult read = ProfileSerializer::Read(bytes);
    ASSERT_TRUE(read.profile) << read.error;
    const PlayerProfileModel& saved = *read.profile;
    ASSERT_TRUE(saved.SavedLevelId && saved.AcceptedDecisionsId);

    options.contentDir = YANDREL_CONTENT_DIR;  // the shipped story, not the frozen one
    ASSERT_TRUE(Boot());
    ASSERT_TRUE(Frames(3));
    ASSERT_EQ(world().activeScene()->name(), "MainMenu");
    ASSERT_TRUE(TapUi("ContinueButton"));
    ASSERT_TRUE(Frames(2));
    ASSERT_EQ(world().activeScene()->name(), "Load");
    if (FindOne("Load/Canvas/Panel/CannotContinue")->activeInHierarchy()) {
        EXPECT_FALSE(FindOne("Load/Canvas/Panel/Hint")->activeInHierarchy());
        return;
    }
    ASSERT_TRUE(TapUi("Picture/LoadButton"));
    ASSERT_TRUE(Frames(2));
    ASSERT_EQ(world().activeScene()->name(), "Ingame");
    const IngameScreenManager* screens = Main::ScreenManager();
    ASSERT_TRUE(screens && screens->CurrentScreen());
    EXPECT_EQ(screens->GetCurrentScreenName(), *saved.SavedLevelId);
    const auto* level = dynamic_cast<const LevelScreenBehaviour*>(screens->CurrentScreen());
    ASSERT_TRUE(level) << "the game went on on a screen that is no level";
    EXPECT_EQ(level->IsTutorialLevel(), saved.HasSavedInTutorial);
    std::vector<std::string> decisions;
    for (const auto& id : saved.AcceptedDecisionsId->items) {
        if (id) decisions.push_back(*id);
    }
    EXPECT_EQ(AcceptedDecisionsModel::AcceptedDecisionsId, decisions);
    const DecisionTreeDefinition& tree = *Main::Definitions()->DecisionTree;
    for (const std::string& id : decisions) EXPECT_TRUE(tree.Get(id).WasAccepted) << id;
}

INSTANTIATE_TEST_SUITE_P(EachRoad, TodaysStorySave,
                         ::testing::Values("tutorial", "forest_after_dec_000", "river_after_dec_001",
                                           "forest_on_lvl_003a", "river_on_lvl_003a"));

}  // namespace
}  // namespace yandrel
