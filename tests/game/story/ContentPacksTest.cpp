// The story waits for a screen's content pack, headless with the real content and a table of
// packs that a test fetcher answers: a loading card and no screen while the pack is on its
// way, the retry message when it fails, the screen once it is here; the packs of the screens
// the level's decisions can queue are asked for while the level is played.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "engine/content/Packs.h"
#include "engine/object/SceneObject.h"
#include "engine/object/World.h"
#include "engine/ui/Graphic.h"
#include "game/core/AppContext.h"
#include "game/core/SceneBuildIndex.h"
#include "game/loca/LocaManager.h"
#include "game/persistence/GameManager.h"
#include "game/persistence/PlayerProfileModel.h"
#include "game/story/IngameScreenManager.h"
#include "tests/support/HeadlessGame.h"

using namespace yandrel;

namespace {

class ContentPacksTest : public test::HeadlessGameTest {
protected:
    void SetUp() override {
        engine::Packs::SetTable([](const std::string& name, std::string& file) {
            file = "packs/" + name + ".pack";
            return true;
        });
        engine::Packs::SetFetcher(
            [this](const std::string& name, const std::string&) { asked.push_back(name); });
        options.level = "Lvl_002A";
        ASSERT_TRUE(Boot());
        ASSERT_TRUE(Frames(30));
    }
    void TearDown() override {
        app.reset();
        engine::Packs::SetFetcher(nullptr);
        engine::Packs::SetTable(nullptr);
        engine::Packs::Reset();
        HeadlessGameTest::TearDown();
    }
    IngameScreenManager* Manager() { return world().FindFirst<IngameScreenManager>(); }
    engine::SceneObject* Card() {
        for (const auto& child : Manager()->object().children())
            if (child->name() == "PackCard" && !child->IsPendingDestroy()) return child.get();
        return nullptr;
    }
    // The text the card shows now: its active part's text view (as laid out by the text table).
    std::string CardText() {
        engine::SceneObject* card = Card();
        if (!card) return "(no card)";
        for (const char* part : {"Loading", "Retry"}) {
            engine::SceneObject* shown = card->FindChild(part);
            if (shown && shown->activeSelf())
                return shown->FindChild("Text")->GetComponent<engine::Text>()->text();
        }
        return "(nothing shown)";
    }
    // The text of `id` in the language the game runs in.
    static std::string Table(const char* id) { return AppContext::LocaManager->Get(id); }
    size_t TimesAsked(const std::string& name) const { return std::count(asked.begin(), asked.end(), name); }

    std::vector<std::string> asked;
};

}  // namespace

TEST_F(ContentPacksTest, TheLevelWaitsForItsPackBehindACardAndARetry) {
    ASSERT_NE(Manager(), nullptr);
    EXPECT_EQ(TimesAsked("level-Lvl_002A"), 1u);
    EXPECT_EQ(Manager()->CurrentScreen(), nullptr) << "no screen is made before its pack is here";
    EXPECT_EQ(Manager()->AwaitedPack(), "level-Lvl_002A");
    EXPECT_EQ(CardText(), Table("loc_pack_loading_text"));

    engine::Packs::Fetched("level-Lvl_002A", false);
    ASSERT_TRUE(Frames(2));
    EXPECT_EQ(Manager()->CurrentScreen(), nullptr) << "a failed pack never gives a half-built level";
    EXPECT_EQ(CardText(), Table("loc_pack_failed_text"));
    EXPECT_EQ(FindOne<engine::Text>(Card()->Path() + "/Retry/RetryButton/Label")->text(),
              Table("loc_pack_retry_button"));
    ASSERT_TRUE(ClickButton(Card()->Path() + "/Retry/RetryButton"));
    EXPECT_EQ(TimesAsked("level-Lvl_002A"), 2u);
    ASSERT_TRUE(Frames(2));
    EXPECT_EQ(CardText(), Table("loc_pack_loading_text"));

    engine::Packs::Fetched("level-Lvl_002A", true);
    ASSERT_TRUE(Frames(2));
    ASSERT_NE(Manager()->CurrentScreen(), nullptr);
    EXPECT_EQ(Manager()->GetCurrentScreenName(), "Lvl_002A");
    EXPECT_EQ(Card(), nullptr);
    EXPECT_TRUE(Manager()->AwaitedPack().empty());
    // The level's decisions lead on: their screens' packs are on their way while it is played.
    const size_t further = std::count_if(asked.begin(), asked.end(),
                                         [](const std::string& name) { return name != "level-Lvl_002A"; });
    EXPECT_GT(further, 0u);
}

// The front-end screens whose pictures come in a pack: the credits' own pack, the load screen's
// the saved level's.
class FrontScreenPacksTest : public test::HeadlessGameTest {
protected:
    void SetUp() override {
        engine::Packs::SetTable([](const std::string& name, std::string& file) {
            file = "packs/" + name + ".pack";
            return name == "scene-Credits";
        });
        engine::Packs::SetFetcher(
            [this](const std::string& name, const std::string&) { asked.push_back(name); });
        ASSERT_TRUE(Boot());
        ASSERT_TRUE(Frames(1));
    }
    void TearDown() override {
        app.reset();
        engine::Packs::SetFetcher(nullptr);
        engine::Packs::SetTable(nullptr);
        engine::Packs::Reset();
        HeadlessGameTest::TearDown();
    }
    std::vector<std::string> asked;
};

// The credits' texts show at once, each sequence's picture once the pack is here.
TEST_F(FrontScreenPacksTest, TheCreditsTextsShowAtOnceAndThePictureWhenItsPackIsHere) {
    world().LoadScene(ToInt(SceneBuildIndex::Credits));
    ASSERT_TRUE(Frames(2));
    EXPECT_EQ(asked, std::vector<std::string>{"scene-Credits"});
    auto* picture = FindOne<engine::Image>("Panel/Picture");
    ASSERT_NE(picture, nullptr);
    EXPECT_FALSE(picture->enabled());
    EXPECT_FALSE(FindOne<engine::Text>("Panel/Title")->text().empty());

    engine::Packs::Fetched("scene-Credits", true);
    ASSERT_TRUE(Frames(1));
    EXPECT_TRUE(picture->enabled());
    ASSERT_TRUE(picture->sprite());
    EXPECT_EQ(picture->sprite().name().rfind("loc_credits_1_sprite_", 0), 0u) << picture->sprite().name();
}

// The load screen shows the saved level's picture, which comes in the level's pack: an empty
// frame until the pack is here, then the picture.
TEST_F(FrontScreenPacksTest, TheLoadScreenShowsTheSavedLevelsPictureWhenItsPackIsHere) {
    engine::Packs::SetTable([](const std::string& name, std::string& file) {
        file = "packs/" + name + ".pack";
        return name == "level-Lvl_002A";
    });
    world().FindFirst<AppContext>()->GameManager->PlayerProfile()->SavedLevelId = "Lvl_002A";
    world().LoadScene(ToInt(SceneBuildIndex::Load));
    ASSERT_TRUE(Frames(2));
    EXPECT_EQ(asked, std::vector<std::string>{"level-Lvl_002A"});
    const auto shown = [&] {
        const auto found = world().FindByPath("Load/Canvas/Panel/Picture", false);
        const auto* image = found.empty() ? nullptr : found[0]->GetComponent<engine::Image>();
        return image && image->sprite() ? image->sprite().name() : std::string("(none)");
    };
    EXPECT_EQ(shown(), "(none)");
    engine::Packs::Fetched("level-Lvl_002A", true);
    ASSERT_TRUE(Frames(1));
    EXPECT_EQ(shown(), "Lvl_002A");
}
