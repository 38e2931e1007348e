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
#include "engine/files/PersistentWrites.h"
#include "engine/input/Input.h"
#include "engine/object/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "game/core/AppContext.h"
#include "game/core/Constants.h"
#include "game/core/EventAggregator.h"
#include "game/core/SceneBuildIndex.h"
#include "game/frontend/ConfirmWindowBehaviour.h"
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

// Counts the reports it gets, so a test can tell one from none or from two.
class QuitListener : public engine::Component {
public:
    int heard = 0;
    void Heard() { ++heard; }
};

// The tests boot the game through Start or StartTutorial, then press its buttons and look at the
// world, the profile in memory and the files. The helpers return their result instead of
// asserting, so that the calling test stops when a step fails.
class SaveGameTest : public test::HeadlessGameTest {
protected:
    // The game on `level` with a data folder as a first start has it.
    ::testing::AssertionResult Start(const std::string& level) {
        // Emptied before the boot, because a test may start the game several times on this folder
        // and would otherwise meet the files of its last case.
        std::filesystem::remove_all(dataDir);
        options.level = level;
        options.start = DevelopmentStart::None;
        YANDREL_RETURN_IF_FAILED(Boot());
        // Tests below count on the level's autosave being written by the time these frames have
        // run.
        return Frames(30);
    }
    // The tutorial as its button starts it, past the opening comics onto the tutorial's level.
    ::testing::AssertionResult StartTutorial() {
        std::filesystem::remove_all(dataDir);
        // Both starting helpers set level and start, because the options outlive the game: a test
        // that resets the app and starts again would otherwise keep the values of the case before.
        options.level.clear();
        options.start = DevelopmentStart::Tutorial;
        YANDREL_RETURN_IF_FAILED(Boot());
        // Three taps on the play button lead through the comics, with two frames before each one
        // for the screen to catch up.
        for (int slide = 0; slide < 3; ++slide) {
            YANDREL_RETURN_IF_FAILED(Frames(2));
            YANDREL_RETURN_IF_FAILED(TapUi("PlayButton"));
        }
        return Frames(30);
    }
    void TearDown() override {
        // The volume is static and outlives the game, so the value a test set would carry over
        // into the next one.
        engine::AudioListener::SetVolume(1.0f);
        HeadlessGameTest::TearDown();
    }
    // Without a type this finds the scene object itself; with one, such as engine::Image, the
    // component on it. Tests that go on to use the result check it for null first.
    template <class T = engine::SceneObject>
    T* Get(const std::string& path) {
        return FindOne<T>(path);
    }
    // This is the live profile, not a copy. Tests change it to set up a save without writing the
    // file, and the load screen goes by it. The reference must not be used after the app is reset.
    PlayerProfileModel& Profile() { return *app->world().FindFirst<AppContext>()->GameManager->PlayerProfile(); }
    // The profile as the file holds it.
    std::unique_ptr<PlayerProfileModel> FileProfile() {
        std::unique_ptr<ISaveable> loaded =
            app->world().FindFirst<AppContext>()->SaveManager->Load(Constants::PLAYER_PROFILE_FILENAME);
        // Ownership passes from the loaded pointer to the returned one. A null stays null through
        // the cast, so callers check before they look inside.
        return std::unique_ptr<PlayerProfileModel>(dynamic_cast<PlayerProfileModel*>(loaded.release()));
    }
    ::testing::AssertionResult Save() {
        YANDREL_RETURN_IF_FAILED(ClickButton("PauseButton"));
        YANDREL_RETURN_IF_FAILED(ClickButton("SaveButton"));
        return ClickButton("SaveGameWindow/Window/Panel/OkButton");
    }
};

// The live list is changed after the first save, then saved again, with both the profile in memory
// and the file looked at in between.
TEST_F(SaveGameTest, TheSavedDecisionsAreACopyAndEverySaveReplacesTheLast) {
    ASSERT_TRUE(Start("Lvl_002A"));
    // Set directly in place of playing the story up to this point.
    AcceptedDecisionsModel::AcceptedDecisionsId = {"dec_000"};
    ASSERT_TRUE(Save());
    AcceptedDecisionsModel::AcceptedDecisionsId.push_back("dec_002");
    ASSERT_TRUE(Profile().AcceptedDecisionsId);
    // The items are optional strings, so the expected list has to be spelled out in that type to
    // compare.
    EXPECT_EQ(Profile().AcceptedDecisionsId->items, (std::vector<std::optional<std::string>>{"dec_000"}))
        << "a decision taken after the save changed the saved list";
    auto file = FileProfile();
    ASSERT_TRUE(file && file->AcceptedDecisionsId);
    EXPECT_EQ(file->AcceptedDecisionsId->Count(), 1u);

    ASSERT_TRUE(Save());
    file = FileProfile();
    ASSERT_TRUE(file && file->AcceptedDecisionsId);
    // Two entries, not three: a save that added to the old list would hold dec_000 twice.
    EXPECT_EQ(file->AcceptedDecisionsId->items, (std::vector<std::optional<std::string>>{"dec_000", "dec_002"}));
    EXPECT_EQ(file->SavedLevelId, std::optional<std::string>("Lvl_002A"));
    EXPECT_FALSE(file->HasSavedInTutorial);
}

// The tutorial's save is one made on the tutorial's own level; the story's first level, which
// shares its screen name, saves as the story's even in a game the tutorial started.
TEST_F(SaveGameTest, OnlyASaveOnTheTutorialsOwnLevelSavesAsTheTutorials) {
    // The first and third rows have the same level id and the same flag and differ only in how the
    // level was started, yet only the first saves as the tutorial's. Neither the id nor the flag
    // is enough to decide it.
    const struct {
        const char* what;
        bool tutorialLevel;  // started with the tutorial, else on `level`
        bool tutorialGame;   // AppContext::Tutorial while saving
        const char* level;
        bool savedInTutorial;
    } cases[] = {{"the tutorial's level", true, true, "Lvl_001A", true},
                 {"the first level", false, false, "Lvl_001A", false},
                 {"the first level in a game the tutorial started", false, true, "Lvl_001A", false},
                 {"a later level in a game the tutorial started", false, true, "Lvl_002A", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.tutorialLevel ? StartTutorial() : Start(c.level));
        ASSERT_EQ(world().activeScene()->name(), "Ingame");
        // Set after the start, so the row decides the value the save meets. The flag is static and
        // outlives the app, which is why it is cleared at the end of the pass.
        AppContext::Tutorial = c.tutorialGame;
        ASSERT_TRUE(Save());
        auto file = FileProfile();
        ASSERT_TRUE(file);
        EXPECT_EQ(file->HasSavedInTutorial, c.savedInTutorial);
        EXPECT_EQ(file->SavedLevelId, std::optional<std::string>(c.level));
        AppContext::Tutorial = false;
        // The game is taken down here so that the next pass boots a new one on an emptied folder.
        app.reset();
    }
}

TEST_F(SaveGameTest, TheSoundPictureIsOnOnlyAtFullVolume) {
    // Half volume is the telling row: the picture goes by whether the volume is full, not by
    // whether anything can be heard.
    const struct {
        float volume;
        const char* picture;
    } cases[] = {{1.0f, "SoundOn"}, {0.0f, "SoundOff"}, {0.5f, "SoundOff"}};
    for (const auto& c : cases) {
        // Set before the start, because the test is about the picture the menu comes up with.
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
    // No frame is run between these steps: adding the component has to hide the button at once,
    // and disabling it has to bring the button back at once.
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
    // The event is static while the listener belongs to this world, so it is unsubscribed below
    // before the frames that change the scene.
    EventAggregator::TrackEvents.OnStoryQuit.Subscribe<&QuitListener::Heard>(listener);
    ASSERT_TRUE(ClickButton("PauseButton"));
    ASSERT_TRUE(ClickButton("PausedMenu/Window/Panel/Scroll/Column/MainMenuButton"));
    // Looked at before another frame is run: the report has to come with the click itself, and
    // once.
    EXPECT_EQ(listener->heard, 1);
    EventAggregator::TrackEvents.OnStoryQuit.Unsubscribe<&QuitListener::Heard>(listener);
    ASSERT_TRUE(Frames(2));
    EXPECT_EQ(app->world().activeScene()->name(), "MainMenu");
    // Start emptied the folder, so a profile file here could only have been written during this
    // test.
    EXPECT_FALSE(std::filesystem::exists(dataDir / Constants::PLAYER_PROFILE_FILENAME));
}

TEST_F(SaveGameTest, TheLoadScreenContinuesAsTheSaveWasMadeAndOnlyWithASavedGame) {
    ASSERT_TRUE(Start("Lvl_001A"));
    // Where a save continues, the tutorial flag takes the value stored with the save, and
    // tutorialBefore is the opposite, so the flag has to be written. Where it does not, the flag
    // stays as it was.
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
        // A missing list is not the same as an empty one: the tutorial save has an empty list and
        // continues, while the level without decisions has none and does not.
        profile.AcceptedDecisionsId.reset();
        if (c.decisions) profile.AcceptedDecisionsId = StringListData::CopyOf(*c.decisions);
        app->world().LoadScene(ToInt(SceneBuildIndex::Load));
        // LoadScene is followed by two frames throughout these tests before the new scene is
        // looked at.
        ASSERT_TRUE(Frames(2));
        ASSERT_EQ(app->world().activeScene()->name(), "Load") << c.what;
        const engine::SceneObject* cannot = Get<engine::SceneObject>("Load/Canvas/Panel/CannotContinue");
        ASSERT_NE(cannot, nullptr);
        // The message needs a level, a list of decisions and a refusal. Only the save the story
        // does not lead to has all three; the last two rows show no message, though they cannot
        // continue either.
        EXPECT_EQ(cannot->activeSelf(), c.level && c.decisions && !c.continues) << c.what;
        // Both flags are set once the screen is up, right before the click, so what is read
        // afterwards is the work of the click.
        AppContext::Load = false;
        AppContext::Tutorial = c.tutorialBefore;
        // The button is pressed in the refused cases too: it has to leave the flags alone and stay
        // on the load screen.
        ASSERT_TRUE(ClickButton("Panel/Picture/LoadButton"));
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
    auto* load = Get<engine::RectTransform>("Panel/Picture/LoadButton");
    ASSERT_NE(load, nullptr);
    // The button lies under the picture in the tree and shrinks with it: 960 by 540 at a scale of
    // 0.55 shows as 528 by 297.
    EXPECT_EQ(load->sizeDelta, glm::vec2(960.0f, 540.0f)) << "the button covers the picture";

    // The same screen for a level the list holds no picture of.
    profile.SavedLevelId = "Lvl_002";
    app->world().LoadScene(ToInt(SceneBuildIndex::Load));
    ASSERT_TRUE(Frames(2));
    // Looked up again, since the screen was loaded anew and the earlier pointer belongs to the one
    // before.
    picture = Get<engine::Image>("Load/Canvas/Panel/Picture");
    ASSERT_NE(picture, nullptr);
    EXPECT_FALSE(picture->sprite());
    EXPECT_FALSE(app->world().FindFirst<LoadScreenBehaviour>()->CanContinue()) << "no level Lvl_002 exists";
    ASSERT_TRUE(ClickButton("Load/Canvas/BackButton"));
    ASSERT_TRUE(Frames(2));
    EXPECT_EQ(app->world().activeScene()->name(), "MainMenu");
}

TEST_F(SaveGameTest, TheOwnSaveAndTheAutosaveStandSideBySideAndEachContinuesItself) {
    // The level's start wrote its autosave on Lvl_001A; the player's own save is elsewhere.
    ASSERT_TRUE(Start("Lvl_001A"));
    ASSERT_TRUE(std::filesystem::exists(dataDir / SavedGameDetails::AUTOSAVE_FILE_NAME));
    PlayerProfileModel& profile = Profile();
    profile.SavedLevelId = "Lvl_002B";
    profile.AcceptedDecisionsId = StringListData::CopyOf(std::vector<std::string>{"dec_001"});
    // The autosave first: a game started with --level starts that level again when continued,
    // and its start would write the autosave anew.
    for (const char* card : {"Load/Canvas/AutosavePanel", "Load/Canvas/Panel"}) {
        // Loaded again for each card, because the first click leaves for the game.
        app->world().LoadScene(ToInt(SceneBuildIndex::Load));
        ASSERT_TRUE(Frames(2));
        auto* own = Get<engine::RectTransform>("Load/Canvas/Panel");
        auto* autosave = Get<engine::RectTransform>("Load/Canvas/AutosavePanel");
        ASSERT_TRUE(own && autosave);
        ASSERT_TRUE(own->object().activeInHierarchy() && autosave->object().activeInHierarchy());
        // The right edge of the own save's card has to lie left of the autosave card's left edge,
        // so the two may not even touch.
        EXPECT_LT(own->screenMax().x, autosave->screenMin().x) << "side by side in a landscape window";
        EXPECT_FLOAT_EQ(own->screenCenter().y, autosave->screenCenter().y);
        EXPECT_FALSE(Get<engine::SceneObject>("Load/Canvas/NewStoryButton")->activeSelf());
        AppContext::Load = false;
        ASSERT_TRUE(ClickButton(std::string(card) + "/Picture/LoadButton"));
        EXPECT_TRUE(AppContext::Load) << card;
        // The card's path decides what is expected: "AutosavePanel" contains the word, plain
        // "Panel" does not.
        if (std::string(card).find("Autosave") != std::string::npos) {
            ASSERT_TRUE(AppContext::ContinuedSave) << "the autosave is continued, not the profile's save";
            EXPECT_EQ(AppContext::ContinuedSave->SavedLevelId, std::optional<std::string>("Lvl_001A"));
        } else {
            // The autosave was continued in the pass before, so this also shows that its
            // ContinuedSave does not linger.
            EXPECT_FALSE(AppContext::ContinuedSave) << "the profile's own save is continued";
        }
        ASSERT_TRUE(Frames(2));
        EXPECT_EQ(app->world().activeScene()->name(), "Ingame") << card;
    }
}

TEST_F(SaveGameTest, WithNothingItCanContinueTheLoadScreenOffersANewStoryAndShowsNoEmptyFrame) {
    ASSERT_TRUE(Start("Lvl_001A"));
    // A new story is offered when neither save can be continued. One good save, the player's own
    // or the autosave, is enough to withhold the offer.
    const struct {
        const char* what;
        bool ownSaveContinues;
        bool autosave;
        bool offered;
    } cases[] = {
        {"only a save of another story", false, false, true},
        {"a save of another story and a good autosave", false, true, false},
        {"a good save", true, false, false},
    };
    for (const auto& c : cases) {
        // The game runs on through all cases, so each one sets the autosave's state itself:
        // removed, or written anew on the first level with no decisions taken.
        if (!c.autosave) std::filesystem::remove(dataDir / SavedGameDetails::AUTOSAVE_FILE_NAME);
        if (c.autosave) {
            ASSERT_TRUE(SavedGameDetails::Now("Lvl_001A", StringListData::CopyOf(std::vector<std::string>{}), false, 5)
                            .Write((dataDir / SavedGameDetails::AUTOSAVE_FILE_NAME).string()));
        }
        PlayerProfileModel& profile = Profile();
        // Lvl_002B reached by dec_001 is a save the story leads to; Lvl_098Z and dec_917 stand for
        // one it does not know.
        profile.SavedLevelId = c.ownSaveContinues ? "Lvl_002B" : "Lvl_098Z";
        profile.AcceptedDecisionsId =
            StringListData::CopyOf(std::vector<std::string>{c.ownSaveContinues ? "dec_001" : "dec_917"});
        app->world().LoadScene(ToInt(SceneBuildIndex::Load));
        ASSERT_TRUE(Frames(2));
        // The own save's picture goes by that save alone: in the second case it stays hidden
        // although the autosave is good.
        EXPECT_EQ(Get<engine::SceneObject>("Load/Canvas/Panel/Picture")->activeSelf(), c.ownSaveContinues)
            << c.what << ": a save that cannot be continued shows its message, not an empty frame";
        EXPECT_EQ(Get<engine::SceneObject>("Load/Canvas/NewStoryButton")->activeSelf(), c.offered) << c.what;
    }
    // The first case again, and its offer taken: a new story, not a continued one.
    std::filesystem::remove(dataDir / SavedGameDetails::AUTOSAVE_FILE_NAME);
    // Only the level is changed; dec_001 stays in the list from the last case. An unknown level is
    // enough for the refusal.
    Profile().SavedLevelId = "Lvl_098Z";
    app->world().LoadScene(ToInt(SceneBuildIndex::Load));
    ASSERT_TRUE(Frames(2));
    // Set to the wrong value on purpose, so that the click has to clear it for the new story.
    AppContext::Load = true;
    ASSERT_TRUE(ClickButton("Load/Canvas/NewStoryButton"));
    ASSERT_TRUE(Frames(2));
    EXPECT_EQ(app->world().activeScene()->name(), "Ingame");
    EXPECT_FALSE(AppContext::Load);
    EXPECT_FALSE(AppContext::Tutorial);
}

TEST_F(SaveGameTest, ANewStoryAsksFirstWhileAnAutosaveIsOnRecordAndKeepingItChangesNothing) {
    ASSERT_TRUE(Start("Lvl_001A"));
    const std::filesystem::path autosave = dataDir / SavedGameDetails::AUTOSAVE_FILE_NAME;
    ASSERT_TRUE(std::filesystem::exists(autosave));
    // Both buttons go through the same round: asked and left with the back key, then asked again
    // and left with the keep button.
    for (const char* button : {"NewGameButton", "TutorialButton"}) {
        app->world().LoadScene(ToInt(SceneBuildIndex::MainMenu));
        ASSERT_TRUE(Frames(2));
        // Found anew on each pass, because the main menu was just loaded again.
        auto* ask = app->world().FindFirst<ConfirmWindowBehaviour>();
        ASSERT_NE(ask, nullptr);
        ASSERT_TRUE(ClickButton(button));
        ASSERT_TRUE(Frames(2));
        EXPECT_EQ(app->world().activeScene()->name(), "MainMenu") << button;
        EXPECT_TRUE(ask->IsWindowVisible()) << button;
        // The back key is the safe choice, as the primary button is.
        engine::Input::QueueKey(engine::Key::Escape, true);
        // The press gets a frame of its own before the release is queued, so the game sees the key
        // go down.
        ASSERT_TRUE(Frames(1));
        engine::Input::QueueKey(engine::Key::Escape, false);
        ASSERT_TRUE(Frames(2));
        EXPECT_FALSE(ask->IsWindowVisible()) << button;
        // The same button has to ask again: having kept the autosave once is not remembered as an
        // answer.
        ASSERT_TRUE(ClickButton(button));
        ASSERT_TRUE(Frames(2));
        ASSERT_TRUE(ClickButton("NewStoryWindow/Window/KeepButton"));
        // Far more than the two frames a confirmed new story needs below, so a start that came
        // late would be noticed as well.
        ASSERT_TRUE(Frames(20));
        EXPECT_EQ(app->world().activeScene()->name(), "MainMenu") << button;
        EXPECT_TRUE(std::filesystem::exists(autosave));
    }
    // The loop ended on the main menu with the window closed, so this click opens the question
    // once more, now to be confirmed.
    ASSERT_TRUE(ClickButton("NewGameButton"));
    ASSERT_TRUE(Frames(2));
    ASSERT_TRUE(ClickButton("NewStoryWindow/Window/ConfirmButton"));
    ASSERT_TRUE(Frames(2));
    EXPECT_EQ(app->world().activeScene()->name(), "Ingame");
    EXPECT_FALSE(AppContext::Load);

    // With no autosave on record, nothing is asked.
    std::filesystem::remove(autosave);
    app->world().LoadScene(ToInt(SceneBuildIndex::MainMenu));
    ASSERT_TRUE(Frames(2));
    ASSERT_TRUE(ClickButton("NewGameButton"));
    ASSERT_TRUE(Frames(2));
    EXPECT_EQ(app->world().activeScene()->name(), "Ingame");
}

// The browser's storage copies the files on after they are written; natively the checks below
// stand in for it (the outside world), so the window is seen to wait for the copy and to tell
// a copy that failed from one that worked.
TEST_F(SaveGameTest, ASaveIsDoneOnlyOnceTheStorageHasCopiedIt) {
    ASSERT_TRUE(Start("Lvl_001A"));
    // The checks below hold references to these three, so changing a variable changes what the
    // game is told from then on.
    bool pending = true;
    bool failed = false;
    int keepAsked = 0;
    engine::PersistentWrites::SetPendingCheck([&] { return pending; });
    engine::PersistentWrites::SetFailureCheck([&] { return failed; });
    engine::PersistentWrites::SetKeepingHooks([&] { ++keepAsked; }, [] { return false; });
    const std::string panel = "SaveGameWindow/Window/Panel/";
    // The good copy comes first and the failed one second, so the count of one at the end shows
    // that the failed copy did not ask again.
    for (const bool copyFails : {false, true}) {
        pending = true;
        failed = copyFails;
        ASSERT_TRUE(ClickButton("PauseButton"));
        ASSERT_TRUE(ClickButton("SaveButton"));
        // Three frames pass with the copy still pending: the window must not finish by itself
        // after a while.
        ASSERT_TRUE(Frames(3));
        EXPECT_TRUE(Get(panel + "SavingMessage")->activeSelf());
        EXPECT_FALSE(Get(panel + "SavedMessage")->activeSelf());
        EXPECT_FALSE(Get<engine::Button>(panel + "OkButton")->enabled()) << "OK waits for the copy";
        pending = false;
        // One frame is enough for the window to notice that the copy has ended and to change its
        // message.
        ASSERT_TRUE(Frames(1));
        EXPECT_FALSE(Get(panel + "SavingMessage")->activeSelf());
        EXPECT_EQ(Get(panel + "SavedMessage")->activeSelf(), !copyFails);
        EXPECT_EQ(Get(panel + "FailedMessage")->activeSelf(), copyFails);
        // OK works after a failed copy as well as after a good one. The first pass has to close
        // the window, or the second could not reach the pause button.
        ASSERT_TRUE(ClickButton(panel + "OkButton"));
    }
    EXPECT_EQ(keepAsked, 1) << "the storage is asked to keep the saves after the save that reached it";
    // The checks are static and refer to this test's own variables, so they have to be taken out
    // before those are gone.
    engine::PersistentWrites::SetPendingCheck(nullptr);
    engine::PersistentWrites::SetFailureCheck(nullptr);
    engine::PersistentWrites::SetKeepingHooks(nullptr, nullptr);
}

}  // namespace
