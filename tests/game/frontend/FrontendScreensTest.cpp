// The front-end screens in the real game, headless, driven through their own buttons and the
// input queue; what the play-throughs cannot see from outside (start flags, button handlers,
// the held-press cadence of the credits, which flag picture shows).
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "app/GameApp.h"
#include "engine/animation/Tween.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "engine/object/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "game/core/AppContext.h"
#include "game/core/SceneBuildIndex.h"
#include "game/frontend/CreditsWindowBehaviour.h"
#include "game/frontend/DonateScreenBehaviour.h"
#include "game/frontend/FrontendExtensions.h"
#include "game/frontend/QuitWindowBehaviour.h"
#include "game/loca/LanguageManager.h"
#include "game/loca/LocaManager.h"
#include "game/persistence/GameManager.h"
#include "game/presentation/SoundManager.h"
#include "tests/support/HeadlessGame.h"

using namespace yandrel;

// Every test gets a newly booted game that has already run one frame. The helpers set up a
// returning player, change scene and look things up by path, so the tests can act through the
// screens' own buttons.
class FrontendScreensTest : public test::HeadlessGameTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(Boot());
        ASSERT_TRUE(Frames(1));
    }
    // The profile as a returning player's, in `language`, with the tables loaded for it.
    void ChooseLanguage(Language language) {
        // This changes the live profile in memory and leaves the file alone. The tests that use it
        // call it before Load, so the scene is built with the language already chosen.
        PlayerProfileModel* profile = app->world().FindFirst<AppContext>()->GameManager->PlayerProfile();
        profile->HasChosenLanguage = true;
        profile->ChosenLanguage = language;
        // This has to follow the assignment above, because the tables are loaded for the language
        // the profile holds at that moment.
        AppContext::LocaManager->InitializeLocaDefinitions();
    }
    // Loaded at the end of the first frame, then its own first frame.
    ::testing::AssertionResult Load(SceneBuildIndex index) {
        app->world().LoadScene(ToInt(index));
        return Frames(2);
    }
    template <class T = engine::SceneObject>
    T* Get(const std::string& path) {
        return FindOne<T>(path);
    }
    std::string ActiveScene() { return app->world().activeScene()->name(); }
    // The address the platform gets for a shipped document (the headless one logs it).
    static std::string DocumentUrl(const std::string& name) {
        // The canonical form is absolute and free of links and "..", so it can be compared letter
        // by letter with the logged address; it throws if the folder does not exist.
        return "file://" + std::filesystem::canonical(YANDREL_STORY_FIXTURE_DIR).string() + "/docs/" + name;
    }
};

TEST_F(FrontendScreensTest, NavigateToUrlHandsOnlyWebAddressesToThePlatform) {
    engine::Log::ClearRecord();
    EXPECT_TRUE(Extensions::NavigateToUrl("https://yandrel.example/a?b=1&c=2"));
    // The headless platform opens nothing and logs "wanted" with the address, so the log shows
    // exactly what was handed over, here with the query intact.
    EXPECT_TRUE(engine::Log::Contains("wanted https://yandrel.example/a?b=1&c=2"));
    // Starting with https is not enough: the third and fourth start that way but carry quotes or a
    // line break further on.
    for (const char* refused :
         {"javascript:alert(1)", "file:///etc/passwd", "https://yandrel.example/\")+alert(1)+(\"",
          "https://yandrel.example/\nfile:///etc/passwd", "xdg-open https://yandrel.example/"}) {
        // The record is emptied for each address, so the single error counted below belongs to
        // this one.
        engine::Log::ClearRecord();
        EXPECT_FALSE(Extensions::NavigateToUrl(refused)) << refused;
        EXPECT_EQ(engine::Log::Count(engine::LogLevel::Error), 1) << refused;
        EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "Extensions.NavigateToUrl(): refused"))
            << refused;
        EXPECT_FALSE(engine::Log::Contains("wanted")) << "reached the platform: " << refused;
    }
}

// The consent screen's two documents are the shipped files of the chosen language, handed to
// the platform by their file addresses and nothing else; names that would leave the documents
// folder never reach it.
TEST_F(FrontendScreensTest, ConsentDocumentsOpenTheShippedFileOfTheLanguage) {
    // The codes are the ones used in the file names, where Czech is "cz" and not the ISO code
    // "cs".
    const struct {
        Language language;
        const char* code;
    } languages[] = {{Language::Slovak, "sk"}, {Language::Czech, "cz"}, {Language::English, "en"}};
    for (const auto& l : languages) {
        ChooseLanguage(l.language);
        ASSERT_TRUE(Load(SceneBuildIndex::Gdpr));
        for (const char* button : {"Panel/PrivacyPolicyButton", "Panel/TermsButton"}) {
            engine::Log::ClearRecord();
            ASSERT_TRUE(ClickButton(button));
            ASSERT_TRUE(Frames(1));
            // The button is a plain C string, so one side is wrapped in std::string to compare the
            // text and not the pointers. The terms button in Czech gives "terms.cz.html".
            const std::string name =
                std::string(button == std::string("Panel/TermsButton") ? "terms." : "privacy.") + l.code + ".html";
            EXPECT_TRUE(engine::Log::Contains("wanted " + DocumentUrl(name))) << name;
            EXPECT_EQ(engine::Log::Count(engine::LogLevel::Error), 0) << name;
            // Opening a document must not count as an answer to the consent question, so the
            // screen stays.
            EXPECT_EQ(ActiveScene(), "Gdpr");
        }
    }
    for (const char* refused : {"docs/../Resources/loca", "docs/missing", "docs/", "Resources/loca", "docs/a b"}) {
        engine::Log::ClearRecord();
        // The result tells whether the name was acceptable, not whether anything opened:
        // "docs/missing" is well formed and gives true, yet it logs an error like the others
        // because there is no such file.
        EXPECT_EQ(Extensions::NavigateToUrl(refused), std::string(refused) == "docs/missing") << refused;
        EXPECT_EQ(engine::Log::Count(engine::LogLevel::Error), 1) << refused;
        EXPECT_FALSE(engine::Log::Contains("wanted")) << "reached the platform: " << refused;
    }
}

TEST_F(FrontendScreensTest, OnlyAcceptAndDeclineOfTheConsentScreenClick) {
    ChooseLanguage(Language::Slovak);
    ASSERT_TRUE(Load(SceneBuildIndex::Gdpr));
    ASSERT_EQ(ActiveScene(), "Gdpr");
    // The click sound is a handler of its own, added before the screen's.
    EXPECT_EQ(Get<engine::Button>("Panel/AcceptButton")->onClick.listenerCount(), 2u);
    EXPECT_EQ(Get<engine::Button>("Panel/DeclineButton")->onClick.listenerCount(), 2u);
    // One listener where the two buttons above have two: the screen's own handler is there, the
    // click sound is not.
    EXPECT_EQ(Get<engine::Button>("Panel/PrivacyPolicyButton")->onClick.listenerCount(), 1u);
    EXPECT_EQ(Get<engine::Button>("Panel/TermsButton")->onClick.listenerCount(), 1u);
}

// The two documents read as links, not as choices beside accept and decline: no fill, the
// link colour, and an underline of their own text's length in the same colour.
TEST_F(FrontendScreensTest, TheConsentDocumentsLookLikeLinks) {
    ChooseLanguage(Language::Czech);
    ASSERT_TRUE(Load(SceneBuildIndex::Gdpr));
    // The label of an ordinary button serves as the reference, so the test holds no colour values
    // of its own.
    const engine::Color buttonLabel = Get<engine::Text>("Panel/DeclineButton/Label")->color();
    for (const std::string document : {"Panel/PrivacyPolicyButton", "Panel/TermsButton"}) {
        auto* fill = Get<engine::Image>(document);
        auto* label = Get<engine::Text>(document + "/Label");
        auto* underline = Get<engine::Text>(document + "/Label/Underline");
        ASSERT_TRUE(fill && label && underline) << document;
        EXPECT_EQ(fill->color().a, 0.0f) << document;
        EXPECT_NE(label->color(), buttonLabel) << document;
        EXPECT_EQ(underline->color(), label->color()) << document;
        // The underline is one unit shorter than the label, so a label of 10 units needs 9.
        // Counting in UTF-16 makes an accented Czech letter such as "č" one unit, where its UTF-8
        // form takes two bytes.
        EXPECT_EQ(engine::Utf16Length(underline->text()) + 1, engine::Utf16Length(label->text())) << document;
        EXPECT_FALSE(label->text().empty()) << document;
    }
}

TEST_F(FrontendScreensTest, StartButtonsEnterTheGameAndDifferOnlyInTheTutorialFlag) {
    const struct {
        const char* button;
        bool tutorial;
    } cases[] = {{"Menu/NewGameButton", false}, {"Menu/TutorialButton", true}};
    for (const auto& c : cases) {
        ASSERT_TRUE(Load(SceneBuildIndex::MainMenu));
        // Both flags start as the opposite of what is expected, so the test passes only if the
        // button writes them. For the tutorial button, Tutorial goes from false to true.
        AppContext::Load = true;
        AppContext::Tutorial = !c.tutorial;
        ASSERT_TRUE(ClickButton(c.button));
        // The flags are read before another frame runs, because they have to be in place before
        // the ingame scene is loaded.
        EXPECT_FALSE(AppContext::Load) << c.button;
        EXPECT_EQ(AppContext::Tutorial, c.tutorial) << c.button;
        ASSERT_TRUE(Frames(1));
        EXPECT_EQ(ActiveScene(), "Ingame") << c.button;
    }
}

TEST_F(FrontendScreensTest, BackKeyTogglesTheQuitWindowAtOnceAndLeavingStopsItsScaling) {
    ASSERT_TRUE(Load(SceneBuildIndex::MainMenu));
    auto* window = Get<QuitWindowBehaviour>("Canvas/QuitWindow");
    auto* blocker = Get<engine::Image>("QuitWindow/Blocker");
    auto* quit = Get<engine::Button>("QuitWindow/Window/QuitButton");
    ASSERT_TRUE(window && blocker && quit);
    EXPECT_FALSE(window->IsWindowVisible());
    EXPECT_FALSE(blocker->enabled());
    EXPECT_FALSE(quit->enabled()) << "a hidden window takes no taps";
    // Press and release each get a frame, so that the next call counts as a new press. A failed
    // ASSERT in here leaves only the lambda, and the test goes on after it.
    const auto press = [&] {
        engine::Input::QueueKey(engine::Key::Escape, true);
        ASSERT_TRUE(Frames(1));
        engine::Input::QueueKey(engine::Key::Escape, false);
        ASSERT_TRUE(Frames(1));
    };
    press();
    EXPECT_TRUE(window->IsWindowVisible());
    // Blocker and button follow the logical state and not the animation, so they are already on
    // while the window is still growing.
    EXPECT_TRUE(blocker->enabled());
    EXPECT_TRUE(quit->enabled());
    press();  // still scaling up: the second press turns it round at once
    EXPECT_FALSE(window->IsWindowVisible());
    EXPECT_FALSE(blocker->enabled());
    EXPECT_FALSE(quit->enabled());
    // The third press opens the window again, so that the scene is left in the middle of its
    // scaling.
    press();
    // Without something still scaling here, the zero after the load would prove nothing.
    ASSERT_GT(engine::Tweens::ActiveCount(), 0);
    ASSERT_TRUE(Load(SceneBuildIndex::Settings));
    EXPECT_EQ(engine::Tweens::ActiveCount(), 0);
}

// A window that confirms something that cannot be undone leads the eye to the choice that
// undoes nothing: the safe button wears the primary colour (the main menu's "New game"), the
// risky one does not.
TEST_F(FrontendScreensTest, TheSafeChoiceOfEveryConfirmationIsThePrimaryButton) {
    ASSERT_TRUE(Load(SceneBuildIndex::MainMenu));
    auto* newGame = Get<engine::Image>("Menu/NewGameButton");
    ASSERT_TRUE(newGame);
    // The colour is copied by value, because the loads below replace the scene that newGame
    // belongs to.
    const engine::Color primary = newGame->color();
    const struct {
        SceneBuildIndex scene;
        const char* safe;
        const char* risky;
    } cases[] = {
        {SceneBuildIndex::MainMenu, "QuitWindow/Window/CloseButton", "QuitWindow/Window/QuitButton"},
        {SceneBuildIndex::Settings, "WithdrawConsentWindow/Window/KeepButton",
         "WithdrawConsentWindow/Window/WithdrawButton"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(Load(c.scene));
        auto* safe = Get<engine::Image>(c.safe);
        auto* risky = Get<engine::Image>(c.risky);
        ASSERT_TRUE(safe && risky) << c.safe;
        EXPECT_EQ(safe->color(), primary) << c.safe;
        EXPECT_NE(risky->color(), primary) << c.risky;
    }
}

// Continue without a saved game looks disabled (and still does nothing); once the profile
// holds one, it looks like the other buttons again.
TEST_F(FrontendScreensTest, ContinueLooksDisabledWithoutASavedGame) {
    ChooseLanguage(Language::English);
    ASSERT_TRUE(Load(SceneBuildIndex::MainMenu));
    auto* fill = Get<engine::Image>("Menu/ContinueButton");
    auto* label = Get<engine::Text>("Menu/ContinueButton/Label");
    // The normal colours are taken from a neighbouring button of the same menu, so the test
    // follows a change of palette.
    const engine::Color usableFill = Get<engine::Image>("Menu/SettingsButton")->color();
    const engine::Color usable = Get<engine::Text>("Menu/SettingsButton/Label")->color();
    ASSERT_TRUE(fill && label);
    EXPECT_NE(fill->color(), usableFill);
    EXPECT_NE(label->color(), usable);
    ASSERT_TRUE(ClickButton("Menu/ContinueButton"));
    // Two frames are what a scene load and the new scene's first frame take, so a load started by
    // mistake would show in the check below.
    ASSERT_TRUE(Frames(2));
    EXPECT_EQ(ActiveScene(), "MainMenu");

    PlayerProfileModel* profile = app->world().FindFirst<AppContext>()->GameManager->PlayerProfile();
    profile->SavedLevelId = "Lvl_001A";
    profile->AcceptedDecisionsId = StringListData{};
    // The menu is not loaded again, so it has to notice the saved game by itself within one frame;
    // fill and label therefore still point at the same button.
    ASSERT_TRUE(Frames(1));
    EXPECT_EQ(fill->color(), usableFill);
    EXPECT_EQ(label->color(), usable);
}

TEST_F(FrontendScreensTest, AHeldPressAdvancesTheCreditsOnceEveryThirteenFrames) {
    ChooseLanguage(Language::English);
    ASSERT_TRUE(Load(SceneBuildIndex::Credits));
    auto* credits = Get<CreditsWindowBehaviour>("Credits");
    auto* picture = Get<engine::Image>("Panel/Picture");
    ASSERT_TRUE(credits && picture);
    EXPECT_EQ(credits->NumCreditsSequencies(), 8);
    EXPECT_EQ(credits->SequencePlayedIndex(), 1);
    // The key goes down once and is not released, so every further step comes from holding it.
    engine::Input::QueueKey(engine::Key::Space, true);
    std::vector<int> changedAt;
    int last = credits->SequencePlayedIndex();
    // Twelve frames of 1/60 s make 0.2 s, which is not yet more than 0.2, so the thirteenth
    // triggers the step: 1, 14, 27. The next would be frame 40, past the end of this loop.
    for (int frame = 1; frame <= 30; ++frame) {
        ASSERT_TRUE(Frames(1));
        if (credits->SequencePlayedIndex() != last) changedAt.push_back(frame);
        last = credits->SequencePlayedIndex();
    }
    // The first press at once, then once more than 0.2 s of 1/60 s frames have gathered.
    EXPECT_EQ(changedAt, (std::vector<int>{1, 14, 27}));
    EXPECT_EQ(Get<engine::Text>("Panel/Title")->text(), "Art and sound");
    ASSERT_TRUE(picture->sprite());
    // Three steps from index 1 lead to 4, the number in the picture's name; the ending is that of
    // the chosen language.
    EXPECT_EQ(picture->sprite().name(), "loc_credits_4_sprite_EN");
    EXPECT_TRUE(picture->enabled());
}

TEST_F(FrontendScreensTest, SettingsFlagsShowTheCurrentLanguageAsTheSelectedOne) {
    ChooseLanguage(Language::English);
    ASSERT_TRUE(Load(SceneBuildIndex::Settings));
    const auto shown = [&](const char* flag) {
        // The image is looked up on every call and not kept, so the answer stays right even if the
        // click below rebuilds the screen.
        return Get<engine::Image>(std::string("Flags/") + flag)->sprite().name();
    };
    EXPECT_EQ(shown("English"), "FlagEnglish");
    EXPECT_EQ(shown("Slovak"), "FlagSlovakUnselected");
    EXPECT_EQ(shown("Czech"), "FlagCzechUnselected");
    ASSERT_TRUE(ClickButton("Flags/Slovak"));
    ASSERT_TRUE(Frames(1));
    // Choosing a language here changes the flags in place and does not lead on to another screen.
    EXPECT_EQ(ActiveScene(), "Settings");
    EXPECT_EQ(shown("Slovak"), "FlagSlovak");
    EXPECT_EQ(shown("English"), "FlagEnglishUnselected");
    EXPECT_EQ(AppContext::LanguageManager->GetLanguage(), Language::Slovak);
}

TEST_F(FrontendScreensTest, DonationScreenSilencesTheEndingAndOpensThePageOfTheLanguage) {
    ChooseLanguage(Language::Czech);
    SoundManager* sound = app->world().FindFirst<AppContext>()->SoundManager.get();
    sound->PlaySound(engine::Assets::Load<engine::AudioClip>("audio/Meadow"), true);
    // This pointer is used again after the scene load, so the source has to belong to the sound
    // manager of the lasting context and not to a scene.
    engine::AudioSource* loop = sound->GetAudioSourceFromObject(sound->AudioSourceLoopObject.get());
    // The loop has to be heard first, or the silence checked after the load would mean nothing.
    ASSERT_TRUE(loop->IsPlaying());
    ASSERT_TRUE(Load(SceneBuildIndex::Donate));
    EXPECT_FALSE(loop->IsPlaying());
    // The screen holds the bare document name; language and ending are added only when it is
    // opened, which gives "support.cz.html" for Czech.
    EXPECT_EQ(Get<DonateScreenBehaviour>("Donate")->DonateUrl(), "docs/support");
    engine::Log::ClearRecord();
    ASSERT_TRUE(ClickButton("Panel/DonateButton"));
    ASSERT_TRUE(Frames(1));
    EXPECT_TRUE(engine::Log::Contains("wanted " + DocumentUrl("support.cz.html")));
    // Donating leaves the player on this screen, and only the skip button goes on to the menu.
    EXPECT_EQ(ActiveScene(), "Donate");
    ASSERT_TRUE(ClickButton("Panel/SkipButton"));
    ASSERT_TRUE(Frames(1));
    EXPECT_EQ(ActiveScene(), "MainMenu");
}
