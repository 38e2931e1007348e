// The story waits for a screen's content pack, headless with the real content and a table of
// packs that a test fetcher answers: a loading card and no screen while the pack is on its
// way, the retry message when it fails, the screen once it is here; the packs of the screens
// the level's decisions can queue are asked for while the level is played.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "app/GameApp.h"
#include "engine/content/Packs.h"
#include "engine/input/Input.h"
#include "engine/object/SceneObject.h"
#include "engine/object/World.h"
#include "game/story/IngameScreenManager.h"
#include "tests/support/HeadlessGame.h"

using namespace yandrel;

namespace {

class ContentPacksTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Packs::SetTable([](const std::string& name, std::string& file) {
            file = "packs/" + name + ".pack";
            return true;
        });
        engine::Packs::SetFetcher([this](const std::string& name, const std::string&) { asked.push_back(name); });
        dataDir = std::filesystem::temp_directory_path() / ("yandrel-packs-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dataDir);
        options = test::HeadlessOptions(dataDir);
        options.level = "Lvl_002A";
        app = std::make_unique<app::GameApp>(options);
        ASSERT_TRUE(app->Boot(app::MakeHeadlessPlatform(options)));
        Frames(30);
    }
    void TearDown() override {
        engine::Input::Reset();
        app.reset();
        engine::Packs::SetFetcher(nullptr);
        engine::Packs::SetTable(nullptr);
        engine::Packs::Reset();
        std::filesystem::remove_all(dataDir);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) ASSERT_TRUE(app->Frame());
    }
    IngameScreenManager* Manager() { return app->world().FindFirst<IngameScreenManager>(); }
    engine::SceneObject* Card(const std::string& name) {
        for (const auto& child : Manager()->object().children())
            if (child->name() == name && !child->IsPendingDestroy()) return child.get();
        return nullptr;
    }
    size_t TimesAsked(const std::string& name) const { return std::count(asked.begin(), asked.end(), name); }

    std::filesystem::path dataDir;
    app::CommandLine options;
    std::unique_ptr<app::GameApp> app;
    std::vector<std::string> asked;
};

}  // namespace

TEST_F(ContentPacksTest, TheLevelWaitsForItsPackBehindACardAndARetry) {
    ASSERT_NE(Manager(), nullptr);
    EXPECT_EQ(TimesAsked("level-Lvl_002A"), 1u);
    EXPECT_EQ(Manager()->CurrentScreen(), nullptr) << "no screen is made before its pack is here";
    EXPECT_EQ(Manager()->AwaitedPack(), "level-Lvl_002A");
    EXPECT_NE(Card("PackLoadingCard"), nullptr);

    engine::Packs::Fetched("level-Lvl_002A", false);
    Frames(2);
    EXPECT_EQ(Manager()->CurrentScreen(), nullptr) << "a failed pack never gives a half-built level";
    ASSERT_NE(Card("PackRetryCard"), nullptr);
    ASSERT_TRUE(test::ClickButton(app->world(), Card("PackRetryCard")->Path() + "/RetryButton"));
    EXPECT_EQ(TimesAsked("level-Lvl_002A"), 2u);
    Frames(2);
    EXPECT_NE(Card("PackLoadingCard"), nullptr);

    engine::Packs::Fetched("level-Lvl_002A", true);
    Frames(2);
    ASSERT_NE(Manager()->CurrentScreen(), nullptr);
    EXPECT_EQ(Manager()->GetCurrentScreenName(), "Lvl_002A");
    EXPECT_EQ(Card("PackLoadingCard"), nullptr);
    EXPECT_EQ(Card("PackRetryCard"), nullptr);
    EXPECT_TRUE(Manager()->AwaitedPack().empty());
    // The level's decisions lead on: their screens' packs are on their way while it is played.
    const size_t further = std::count_if(asked.begin(), asked.end(), [](const std::string& name) {
        return name != "level-Lvl_002A";
    });
    EXPECT_GT(further, 0u);
}
