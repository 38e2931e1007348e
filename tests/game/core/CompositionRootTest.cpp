/*
 * Boots the real game headless and checks what start-up and scene loads leave behind: the object
 * holding the managers, the registry the ingame scene fills, the scene numbering and the profile
 * read from disk. SetUp calls Arrange, boots and runs one frame, so a derived fixture that
 * overrides Arrange can place a profile file before the game looks for it. The start flags in
 * AppContext are static and outlive a scene load, so the test that sets them also clears them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/GameApp.h"
#include "engine/base/Log.h"
#include "game/persistence/ProfileSerializer.h"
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
#include "tests/support/HeadlessGame.h"

using namespace yandrel;

class CompositionRootTest : public test::HeadlessGameTest {
protected:
    void SetUp() override {
        Arrange();
        ASSERT_TRUE(Boot());
        ASSERT_TRUE(Frames(1));
    }
    // Lets a test put files into the data folder before the game starts.
    virtual void Arrange() {}
    ::testing::AssertionResult Load(SceneBuildIndex index) {
        // The switch happens at the end of the frame that follows the request, so on return the
        // new scene exists but has not had a frame of its own; a test that needs one runs it
        // itself.
        app->world().LoadScene(ToInt(index));
        return Frames(1);
    }
};

TEST_F(CompositionRootTest, HolderGathersItsManagersAndSurvivesSceneLoads) {
    auto* context = app->world().FindFirst<AppContext>();
    ASSERT_NE(context, nullptr);
    // Living in this separate scene is what lets the holder outlast the load of the main menu
    // below, where the same pointer must be found again.
    EXPECT_EQ(context->object().scene()->name(), "DontDestroyOnLoad");
    EXPECT_TRUE(context->GameManager);
    EXPECT_TRUE(context->SceneLoadManager);
    EXPECT_EQ(context->SceneLoadManager->NextSceneIndex(), 1);
    // Two nulls would also compare equal, so the next line makes sure that there is an object.
    EXPECT_EQ(context->SaveManager.get(), AppContext::SaveManagerDeprecated.get());
    EXPECT_TRUE(context->SaveManager);
    EXPECT_TRUE(AppContext::LanguageManager);
    EXPECT_NE(AppContext::LocaManager, nullptr);
    ASSERT_TRUE(Load(SceneBuildIndex::MainMenu));
    EXPECT_EQ(app->world().FindFirst<AppContext>(), context);
    std::vector<AppContext*> all;
    // FindFirst would hide a second holder, so the whole list is counted.
    app->world().FindAll(all, true);
    EXPECT_EQ(all.size(), 1u) << "the first scene is never loaded again";
}

TEST_F(CompositionRootTest, IngameSceneFillsTheRegistryAndANewOneReplacesIt) {
    // Both flags are raised before any load, so the checks at the end show that neither the ingame
    // scene nor the menu resets them just by being loaded.
    AppContext::Load = true;
    AppContext::Tutorial = true;
    ASSERT_TRUE(Load(SceneBuildIndex::Ingame));
    ASSERT_NE(Main::Definitions(), nullptr) << "set when Main is created";
    EXPECT_EQ(Main::AppContext(), app->world().FindFirst<AppContext>());
    EXPECT_EQ(Main::Definitions()->LevelDefinitions.get(), Main::Definitions()->object().GetComponent<LevelDefinitions>());
    // The checks above hold as soon as the scene is built; the managers below are read only after
    // this first frame of its own.
    ASSERT_TRUE(app->Frame());
    EXPECT_NE(Main::InputManager(), nullptr) << "set before Main's first frame";
    EXPECT_EQ(Main::ScreenManager(), Main::Definitions()->object().GetComponent<IngameScreenManager>());
    EXPECT_EQ(Main::ControlsManager(), Main::Definitions()->object().GetComponent<ControlsManager>());
    const Models* firstModels = Main::Models();

    ASSERT_TRUE(Load(SceneBuildIndex::MainMenu));
    ASSERT_TRUE(Load(SceneBuildIndex::Ingame));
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
    // The next scene is counted from the active one, so from the main menu it is Settings.
    EXPECT_EQ(app->world().activeScene()->name(), "Settings");
}

TEST(SceneBuildIndex, EverySceneHasItsContentFile) {
    for (size_t i = 0; i < kSceneNames.size(); ++i) {
        std::vector<std::unique_ptr<engine::SceneObject>> roots;
        EXPECT_TRUE(engine::SceneLoader::BuildScene(kSceneNames[i], roots)) << kSceneNames[i];
    }
    // The enum value is used as an index into the name table, so a scene inserted before Donate in
    // only one of them breaks this pair.
    EXPECT_EQ(std::string(kSceneNames[ToInt(SceneBuildIndex::Donate)]), "Donate");
}

TEST_F(CompositionRootTest, FirstStartWarnsOnceAndKeepsAFreshProfileInMemoryOnly) {
    const PlayerProfileModel* profile = app->world().FindFirst<GameManager>()->PlayerProfile();
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(*profile, PlayerProfileModel{});
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, "LoadManager.LoadObject(): File at path " +
                                                                     dataDir.string() + "/profile.DATA was not found, "
                                                                                        "returning 'null'!"));
    EXPECT_FALSE(std::filesystem::exists(dataDir / "profile.DATA")) << "nothing is written until something changes";
}

class SavedProfileTest : public CompositionRootTest {
protected:
    void Arrange() override {
        PlayerProfileModel saved;
        saved.HasChosenLanguage = true;
        saved.ChosenLanguage = Language::Czech;
        saved.SavedLevelId = "Lvl_002A";
        saved.AcceptedDecisionsId = StringListData::CopyOf(std::vector<std::string>{"dec_000"});
        const auto bytes = ProfileSerializer::Write(saved);
        // The stream is a temporary: it closes at the end of this statement, so the file is
        // complete before Boot reads it.
        std::ofstream(dataDir / "profile.DATA", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
};

TEST_F(SavedProfileTest, StartUpReadsTheSavedProfile) {
    const PlayerProfileModel* profile = app->world().FindFirst<GameManager>()->PlayerProfile();
    ASSERT_NE(profile, nullptr);
    EXPECT_TRUE(profile->HasChosenLanguage);
    EXPECT_EQ(profile->ChosenLanguage, Language::Czech);
    EXPECT_EQ(profile->SavedLevelId, std::optional<std::string>("Lvl_002A"));
}

class DamagedProfileTest : public CompositionRootTest {
protected:
    void Arrange() override { std::ofstream(dataDir / "profile.DATA") << "not a profile at all"; }
};

TEST_F(DamagedProfileTest, DamagedProfileIsKeptAsideAndTheGameGoesOnFresh) {
    const PlayerProfileModel* profile = app->world().FindFirst<GameManager>()->PlayerProfile();
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(*profile, PlayerProfileModel{});
    EXPECT_EQ(app->world().activeScene()->name(), "Language");
    int kept = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dataDir)) {
        // Finding the prefix at position 0 means "starts with", so any ending after "corrupt"
        // counts, while a plain "profile.DATA" does not.
        if (entry.path().filename().string().rfind("profile.DATA.corrupt", 0) == 0) ++kept;
    }
    EXPECT_EQ(kept, 1);
    // The damaged file was moved and not copied, so the next start does not meet it again under
    // this name.
    EXPECT_FALSE(std::filesystem::exists(dataDir / "profile.DATA"));
}
