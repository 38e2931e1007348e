// The in-game menu's saving and the load screen in the real game, headless, where the
// play-throughs cannot look: the saved list being a copy, the sound picture for a volume
// that is neither on nor off, the pause button under other windows, the story-quit report,
// the tutorial rule without the tutorial scene in the way, and the start flags the load
// screen sets.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "app/GameApp.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "engine/object/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "game/core/AppContext.h"
#include "game/core/Constants.h"
#include "game/core/EventAggregator.h"
#include "game/core/SceneBuildIndex.h"
#include "game/persistence/GameManager.h"
#include "game/persistence/IngameMenuBehaviour.h"
#include "game/persistence/LoadScreenBehaviour.h"
#include "game/persistence/SaveFileManager.h"
#include "game/persistence/SavedGameDetails.h"
#include "game/player/GameplayControlsTriggerBehaviour.h"
#include "game/story/AcceptedDecisionsModel.h"
#include "tests/support/HeadlessGame.h"

using namespace yandrel;

namespace {

class QuitListener : public engine::Component {
public:
    int heard = 0;
    void Heard() { ++heard; }
};

class SaveGameTest : public test::HeadlessGameTest {
protected:
    // The game on `level` with a data folder as a first start has it.
    ::testing::AssertionResult Start(const std::string& level) {
        std::filesystem::remove_all(dataDir);
        options.level = level;
        YANDREL_RETURN_IF_FAILED(Boot());
        return Frames(30);
    }
    void TearDown() override {
        engine::AudioListener::SetVolume(1.0f);
        HeadlessGameTest::TearDown();
    }
    template <class T = engine::SceneObject>
    T* Get(const std::string& path) {
        return FindOne<T>(path);
    }
    PlayerProfileModel& Profile() { return *app->world().FindFirst<AppContext>()->GameManager->PlayerProfile(); }
    // The profile as the file holds it.
    std::unique_ptr<PlayerProfileModel> FileProfile() {
        std::unique_ptr<ISaveable> loaded =
            app->world().FindFirst<AppContext>()->SaveManager->Load(Constants::PLAYER_PROFILE_FILENAME);
        return std::unique_ptr<PlayerProfileModel>(dynamic_cast<PlayerProfileModel*>(loaded.release()));
    }
    ::testing::AssertionResult Save() {
        YANDREL_RETURN_IF_FAILED(ClickButton("PauseButton"));
        YANDREL_RETURN_IF_FAILED(ClickButton("SaveButton"));
        return ClickButton("SaveGameWindow/Window/Panel/OkButton");
    }
};

TEST_F(SaveGameTest, TheSavedDecisionsAreACopyAndEverySaveReplacesTheLast) {
    ASSERT_TRUE(Start("Lvl_002A"));
    AcceptedDecisionsModel::AcceptedDecisionsId = {"dec_000"};
    ASSERT_TRUE(Save());
    AcceptedDecisionsModel::AcceptedDecisionsId.push_back("dec_002");
    ASSERT_TRUE(Profile().AcceptedDecisionsId);
    EXPECT_EQ(Profile().AcceptedDecisionsId->items, (std::vector<std::optional<std::string>>{"dec_000"}))
        << "a decision taken after the save changed the saved list";
    auto file = FileProfile();
    ASSERT_TRUE(file && file->AcceptedDecisionsId);
    EXPECT_EQ(file->AcceptedDecisionsId->Count(), 1u);

    ASSERT_TRUE(Save());
    file = FileProfile();
    ASSERT_TRUE(file && file->AcceptedDecisionsId);
    EXPECT_EQ(file->AcceptedDecisionsId->items, (std::vector<std::optional<std::string>>{"dec_000", "dec_002"}));
    EXPECT_EQ(file->SavedLevelId, std::optional<std::string>("Lvl_002A"));
    EXPECT_FALSE(file->HasSavedInTutorial);
}

TEST_F(SaveGameTest, OnlyATutorialGameOnTheFirstLevelSavesAsTheTutorials) {
    const struct {
        bool tutorial;
        const char* level;
        bool savedInTutorial;
    } cases[] = {{true, "Lvl_001A", true}, {false, "Lvl_001A", false}, {true, "Lvl_002A", false}};
    for (const auto& c : cases) {
        ASSERT_TRUE(Start(c.level));
        AppContext::Tutorial = c.tutorial;
        ASSERT_TRUE(Save());
        auto file = FileProfile();
        ASSERT_TRUE(file) << c.level;
        EXPECT_EQ(file->HasSavedInTutorial, c.savedInTutorial) << c.level << (c.tutorial ? " tutorial" : "");
        EXPECT_EQ(file->SavedLevelId, std::optional<std::string>(c.level));
        AppContext::Tutorial = false;
        app.reset();
    }
}

TEST_F(SaveGameTest, TheSoundPictureIsOnOnlyAtFullVolume) {
    const struct {
        float volume;
        const char* picture;
    } cases[] = {{1.0f, "SoundOn"}, {0.0f, "SoundOff"}, {0.5f, "SoundOff"}};
    for (const auto& c : cases) {
        engine::AudioListener::SetVolume(c.volume);
        ASSERT_TRUE(Start("Lvl_001A"));
        auto* picture = Get<engine::Image>("PausedMenu/Window/Panel/Scroll/Column/SoundRow/SoundButton");
        ASSERT_TRUE(picture && picture->sprite());
        EXPECT_EQ(picture->sprite().name(), c.picture) << "volume " << c.volume;
        app.reset();
    }
}

TEST_F(SaveGameTest, AnyWindowThatLocksTheControlsHidesThePauseButton) {
    ASSERT_TRUE(Start("Lvl_001A"));
    engine::SceneObject* pause = Get("IngameMenu(Clone)/PauseCanvas/PauseButton");
    ASSERT_NE(pause, nullptr);
    EXPECT_TRUE(pause->activeSelf());
    engine::SceneObject* window = app->world().CreateObject("SomeWindow");
    auto* trigger = window->AddComponent<GameplayControlsTriggerBehaviour>();
    EXPECT_FALSE(pause->activeSelf());
    trigger->SetEnabled(false);
    EXPECT_TRUE(pause->activeSelf());

    // Paused, the menu is left only through its own buttons.
    ASSERT_TRUE(ClickButton("PauseButton"));
    EXPECT_FALSE(pause->activeSelf());
    EXPECT_TRUE(app->world().FindFirst<IngameMenuBehaviour>()->IsPaused());
    ASSERT_TRUE(ClickButton("PausedMenu/Window/Panel/Scroll/Column/ReturnToGameButton"));
    EXPECT_TRUE(pause->activeSelf());
    EXPECT_FALSE(app->world().FindFirst<IngameMenuBehaviour>()->IsPaused());
}

TEST_F(SaveGameTest, LeavingForTheMainMenuReportsTheQuitToItsListenersAndSavesNothing) {
    ASSERT_TRUE(Start("Lvl_001A"));
    auto* listener = app->world().CreateObject("Analytics")->AddComponent<QuitListener>();
    EventAggregator::TrackEvents.OnStoryQuit.Subscribe<&QuitListener::Heard>(listener);
    ASSERT_TRUE(ClickButton("PauseButton"));
    ASSERT_TRUE(ClickButton("PausedMenu/Window/Panel/Scroll/Column/MainMenuButton"));
    EXPECT_EQ(listener->heard, 1);
    EventAggregator::TrackEvents.OnStoryQuit.Unsubscribe<&QuitListener::Heard>(listener);
    ASSERT_TRUE(Frames(2));
    EXPECT_EQ(app->world().activeScene()->name(), "MainMenu");
    EXPECT_FALSE(std::filesystem::exists(dataDir / Constants::PLAYER_PROFILE_FILENAME));
}

TEST_F(SaveGameTest, TheLoadScreenContinuesAsTheSaveWasMadeAndOnlyWithASavedGame) {
    ASSERT_TRUE(Start("Lvl_001A"));
    const struct {
        const char* what;
        std::optional<std::string> level;
        std::optional<std::vector<std::string>> decisions;
        bool savedInTutorial;
        bool tutorialBefore;
        bool continues;
        bool tutorialAfter;
    } cases[] = {
        {"a save in the tutorial", "Lvl_001A", std::vector<std::string>{}, true, false, true, true},
        {"a save elsewhere in a tutorial game", "Lvl_002B", std::vector<std::string>{"dec_001"}, false, true, true,
         false},
        // Its decisions lead to Lvl_002A: the story no longer goes where the save was made.
        {"a save the story does not lead to", "Lvl_002B", std::vector<std::string>{"dec_000"}, false, true, false,
         true},
        {"a level without decisions", "Lvl_002B", std::nullopt, false, true, false, true},
        {"no saved game", std::nullopt, std::nullopt, false, false, false, false},
    };
    for (const auto& c : cases) {
        // The level's start left its autosave, which a profile without a save would show.
        std::filesystem::remove(dataDir / SavedGameDetails::AUTOSAVE_FILE_NAME);
        PlayerProfileModel& profile = Profile();
        profile.SavedLevelId = c.level;
        profile.HasSavedInTutorial = c.savedInTutorial;
        profile.AcceptedDecisionsId.reset();
        if (c.decisions) profile.AcceptedDecisionsId = StringListData::CopyOf(*c.decisions);
        app->world().LoadScene(ToInt(SceneBuildIndex::Load));
        ASSERT_TRUE(Frames(2));
        ASSERT_EQ(app->world().activeScene()->name(), "Load") << c.what;
        const engine::SceneObject* cannot = Get<engine::SceneObject>("Load/Canvas/Panel/CannotContinue");
        ASSERT_NE(cannot, nullptr);
        EXPECT_EQ(cannot->activeSelf(), c.level && c.decisions && !c.continues) << c.what;
        AppContext::Load = false;
        AppContext::Tutorial = c.tutorialBefore;
        ASSERT_TRUE(ClickButton("Picture/LoadButton"));
        EXPECT_EQ(AppContext::Load, c.continues) << c.what;
        EXPECT_EQ(AppContext::Tutorial, c.tutorialAfter) << c.what;
        ASSERT_TRUE(Frames(2));
        EXPECT_EQ(app->world().activeScene()->name(), c.continues ? "Ingame" : "Load") << c.what;
    }
}

TEST_F(SaveGameTest, TheLoadScreenShowsThePictureAtItsScaleOrAnEmptyFrame) {
    ASSERT_TRUE(Start("Lvl_001A"));
    PlayerProfileModel& profile = Profile();
    profile.SavedLevelId = "Lvl_002B";
    profile.AcceptedDecisionsId = StringListData::CopyOf(std::vector<std::string>{"dec_001"});
    app->world().LoadScene(ToInt(SceneBuildIndex::Load));
    ASSERT_TRUE(Frames(2));
    auto* picture = Get<engine::Image>("Load/Canvas/Panel/Picture");
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(picture->sprite());
    EXPECT_EQ(picture->object().transform().localScale(), glm::vec3(0.55f, 0.55f, 1.0f));
    auto* load = Get<engine::RectTransform>("Picture/LoadButton");
    ASSERT_NE(load, nullptr);
    EXPECT_EQ(load->sizeDelta, glm::vec2(960.0f, 540.0f)) << "the button covers the picture";

    // The same screen for a level the list holds no picture of.
    profile.SavedLevelId = "Lvl_002";
    app->world().LoadScene(ToInt(SceneBuildIndex::Load));
    ASSERT_TRUE(Frames(2));
    picture = Get<engine::Image>("Load/Canvas/Panel/Picture");
    ASSERT_NE(picture, nullptr);
    EXPECT_FALSE(picture->sprite());
    EXPECT_FALSE(app->world().FindFirst<LoadScreenBehaviour>()->CanContinue()) << "no level Lvl_002 exists";
    ASSERT_TRUE(ClickButton("Load/Canvas/Panel/BackButton"));
    ASSERT_TRUE(Frames(2));
    EXPECT_EQ(app->world().activeScene()->name(), "MainMenu");
}

}  // namespace
