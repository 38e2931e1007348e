#include <gtest/gtest.h>

#include "app/GameApp.h"
#include "engine/content/SceneLoader.h"
#include "game/core/AppContext.h"
#include "game/core/Definitions.h"
#include "game/core/Main.h"
#include "game/core/Models.h"
#include "game/core/SceneBuildIndex.h"
#include "game/core/SceneLoadManager.h"
#include "game/loca/LanguageManager.h"
#include "game/persistence/GameManager.h"
#include "game/persistence/SaveFileManager.h"
#include "game/player/ControlsManager.h"
#include "game/story/IngameScreenManager.h"
#include "game/story/LevelDefinitions.h"

using namespace yandrel;

class CompositionRootTest : public ::testing::Test {
protected:
    void SetUp() override {
        options.headless = true;
        options.seed = 1;
        options.logLevel = engine::LogLevel::Error;
        app = std::make_unique<app::GameApp>(options);
        ASSERT_TRUE(app->Boot(app::MakeHeadlessPlatform(options)));
        ASSERT_TRUE(app->Frame());
    }
    void Load(SceneBuildIndex index) {
        app->world().LoadScene(ToInt(index));
        ASSERT_TRUE(app->Frame());
    }
    app::CommandLine options;
    std::unique_ptr<app::GameApp> app;
};

TEST_F(CompositionRootTest, HolderGathersItsManagersAndSurvivesSceneLoads) {
    auto* context = app->world().FindFirst<AppContext>();
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(context->object().scene()->name(), "DontDestroyOnLoad");
    EXPECT_TRUE(context->GameManager);
    EXPECT_TRUE(context->SceneLoadManager);
    EXPECT_EQ(context->SceneLoadManager->NextSceneIndex(), 1);
    EXPECT_EQ(context->SaveManager.get(), AppContext::SaveManagerDeprecated.get());
    EXPECT_TRUE(context->SaveManager);
    EXPECT_TRUE(AppContext::LanguageManager);
    EXPECT_NE(AppContext::LocaManager, nullptr);
    Load(SceneBuildIndex::MainMenu);
    EXPECT_EQ(app->world().FindFirst<AppContext>(), context);
    std::vector<AppContext*> all;
    app->world().FindAll(all, true);
    EXPECT_EQ(all.size(), 1u) << "the first scene is never loaded again";
}

TEST_F(CompositionRootTest, IngameSceneFillsTheRegistryAndANewOneReplacesIt) {
    AppContext::Load = true;
    AppContext::Tutorial = true;
    Load(SceneBuildIndex::Ingame);
    ASSERT_NE(Main::Definitions(), nullptr) << "set when Main is created";
    EXPECT_EQ(Main::AppContext(), app->world().FindFirst<AppContext>());
    EXPECT_EQ(Main::Definitions()->LevelDefinitions.get(), Main::Definitions()->object().GetComponent<LevelDefinitions>());
    ASSERT_TRUE(app->Frame());
    EXPECT_NE(Main::InputManager(), nullptr) << "set before Main's first frame";
    EXPECT_EQ(Main::ScreenManager(), Main::Definitions()->object().GetComponent<IngameScreenManager>());
    EXPECT_EQ(Main::ControlsManager(), Main::Definitions()->object().GetComponent<ControlsManager>());
    const Models* firstModels = Main::Models();

    Load(SceneBuildIndex::MainMenu);
    Load(SceneBuildIndex::Ingame);
    EXPECT_NE(Main::Models(), firstModels);
    EXPECT_EQ(Main::Models()->CurrentLevelModel, nullptr);
    EXPECT_TRUE(AppContext::Load) << "only the menu's buttons write the start flags";
    EXPECT_TRUE(AppContext::Tutorial);
    AppContext::Load = false;
    AppContext::Tutorial = false;
}

TEST_F(CompositionRootTest, SceneLoaderShortcutsLoadByNumber) {
    auto* loader = app->world().FindFirst<SceneLoadManager>();
    loader->LoadMainMenu();
    ASSERT_TRUE(app->Frame());
    EXPECT_EQ(app->world().activeScene()->buildIndex(), ToInt(SceneBuildIndex::MainMenu));
    loader->LoadNextScene();
    ASSERT_TRUE(app->Frame());
    EXPECT_EQ(app->world().activeScene()->name(), "Settings");
}

TEST(SceneBuildIndex, EverySceneHasItsContentFile) {
    for (size_t i = 0; i < kSceneNames.size(); ++i) {
        std::vector<std::unique_ptr<engine::SceneObject>> roots;
        EXPECT_TRUE(engine::SceneLoader::BuildScene(kSceneNames[i], roots)) << kSceneNames[i];
    }
    EXPECT_EQ(std::string(kSceneNames[ToInt(SceneBuildIndex::Donate)]), "Donate");
}
