// The comics slideshow in the real game, headless: a copy of the shipped content with the
// small comics of tests/data/comics laid over it, started as a new game whose opening comics
// is the one under test, and pressed through with the mouse as a player would.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "app/GameApp.h"
#include "app/ScriptProfile.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Log.h"
#include "engine/content/Assets.h"
#include "engine/content/Content.h"
#include "engine/content/SceneLoader.h"
#include "engine/input/Input.h"
#include "engine/object/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderers.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiQueries.h"
#include "game/comics/ComicsLetterboxBehaviour.h"
#include "game/comics/SlideshowComicsData.h"
#include "game/comics/SlideshowPlayerBehaviour.h"
#include "game/comics/SlideshowStylizerSetupBehaviour.h"
#include "game/core/AppContext.h"
#include "game/core/Definitions.h"
#include "game/core/EventAggregator.h"
#include "game/core/Main.h"
#include "game/core/SceneBuildIndex.h"
#include "game/loca/LocaJsonParser.h"
#include "game/presentation/SoundManager.h"
#include "game/story/IngameScreenBehaviour.h"
#include "game/story/IngameScreenManager.h"
#include "game/story/LoadNextLevelCommand.h"
#include "game/persistence/PlayerSettings.h"
#include "tests/support/HeadlessGame.h"
#include "tests/support/JsonProbe.h"
#include "game/core/RoadHistory.h"
#include "game/persistence/Journal.h"

using namespace yandrel;
namespace fs = std::filesystem;

namespace {

std::string Missing(const std::string& locaId) {
    return "Invalid locaId provided " + locaId;
}

class FinishCounter : public engine::Object {
public:
    int count = 0;
    void On() { ++count; }
};

// The screens' starts and finishes, in the order they are raised.
class ScreenTrace : public engine::Object {
public:
    std::vector<std::string> lines;
    void Started(const std::string& name) { lines.push_back("start " + name); }
    void Finished() { lines.push_back("finish"); }
};

class ComicsSlideshowTest : public test::HeadlessGameTest {
protected:
    void SetUp() override {
        CopyContent(fs::path(YANDREL_TEST_DATA_DIR) / "comics");
        engine::Log::ClearRecord();
        ASSERT_TRUE(Boot());
        ASSERT_TRUE(Frames(1));
        EventAggregator::OnScreenFinished.Subscribe<&FinishCounter::On>(&finishes);
    }
    void TearDown() override {
        EventAggregator::OnScreenFinished.Unsubscribe<&FinishCounter::On>(&finishes);
        HeadlessGameTest::TearDown();
    }

    // A new game whose opening comics is `comics` ("" keeps the authored one), optionally on
    // another comics screen template; returns once the first slide is shown.
    ::testing::AssertionResult StartNewGame(const std::string& comics, const std::string& screen = "") {
        AppContext::Load = false;
        AppContext::Tutorial = false;
        app->world().LoadScene(ToInt(SceneBuildIndex::Ingame));
        YANDREL_RETURN_IF_FAILED(Frames(1));  // the scene is built; the screen manager's first frame comes next
        ComicsDefinitions& definitions = Main::Definitions()->ComicsDefinitions;
        if (!comics.empty())
            definitions.InitialComics =
                engine::Assets::Load<SlideshowComicsData>("Resources/Comics/" + comics);
        if (!screen.empty()) definitions.ComicsScreenPrefab = engine::Assets::Load<engine::Template>(screen);
        return Frames(2);  // the comics screen is made, then the slideshow's first frame
    }
    [[nodiscard]] ::testing::AssertionResult Run(double seconds) { return Frames(static_cast<int>(seconds * 60.0 + 0.5)); }
    std::vector<engine::SceneObject*> All(const std::string& path) {
        return app->world().FindByPath(path, false);
    }
    engine::SceneObject& Find(const std::string& path) {
        const auto found = All(path);
        EXPECT_EQ(found.size(), 1u) << path;
        return *found.at(0);
    }
    std::string SlideText() { return engine::UiTextOf(Find("SlideText")).value_or("(none)"); }
    std::string QuestionText() { return engine::UiTextOf(Find("QuestionText")).value_or("(none)"); }
    std::string Current() { return Main::ScreenManager()->GetCurrentScreenName(); }
    engine::AudioSource& Source(bool loop) {
        SoundManager& sound = *Main::AppContext()->SoundManager;
        return *(loop ? sound.AudioSourceLoopObject : sound.AudioSourceOneshotObject)
                    ->GetComponent<engine::AudioSource>();
    }

    FinishCounter finishes;
};

}  // namespace

// Slide k of comics C shows loc_C_slide_k. After the last slide a comics whose name begins
// with "end" (exactly so) asks its question with the next text id and finishes only once the
// question is answered; any other comics finishes at that press. Without slides the same
// happens in the first frame.
TEST_F(ComicsSlideshowTest, SlidesShowTheirTextsThenTheComicsFinishesOrAsks) {
    struct Case {
        const char* comics;
        int slides;
        const char* question;  // null: a comics that finishes after its slides
    };
    const std::vector<Case> cases = {
        {"c01", 3, nullptr},    {"end_a", 3, "loc_end_a_slide_4"},
        {"Ending", 3, nullptr},  // "end" is compared case-sensitively
        {"empty", 0, nullptr},  {"end_empty", 0, "loc_end_empty_slide_1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.comics);
        finishes.count = 0;
        ASSERT_TRUE(StartNewGame(c.comics));
        if (c.slides > 0) {
            EXPECT_EQ(Find(c.comics).name(), c.comics) << "the screen takes the comics' name";
            for (int k = 1; k <= c.slides; ++k) {
                EXPECT_EQ(SlideText(),
                          Missing("loc_" + std::string(c.comics) + "_slide_" + std::to_string(k)));
                EXPECT_EQ(finishes.count, 0);
                ASSERT_TRUE(TapUi("PlayButton"));
            }
        }
        if (!c.question) {
            EXPECT_EQ(finishes.count, 1);
            ASSERT_TRUE(Frames(1));
            EXPECT_EQ(Current(), "Lvl_001A");
            continue;
        }
        EXPECT_EQ(All("QuestionCanvas(Clone)").size(), 1u);
        EXPECT_EQ(QuestionText(), Missing(c.question));
        EXPECT_EQ(finishes.count, 0) << "the question comes before the finish";
        ASSERT_TRUE(Run(2.1));  // background, then text, fade in
        ASSERT_TRUE(TapUi("ReturnButton"));
        EXPECT_EQ(finishes.count, 0) << "the text fades out first";
        ASSERT_TRUE(Run(1.1));
        EXPECT_EQ(finishes.count, 1);
        EXPECT_EQ(Current(), "Lvl_001A");
    }
}

// Once the slides are through, the play button is let go: pressing it again asks no second
// question (with the next text id) and finishes nothing; one answer finishes the screen once.
TEST_F(ComicsSlideshowTest, AnEndingComicsAsksOnceAndFinishesOnce) {
    ASSERT_TRUE(StartNewGame("end_a"));
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(TapUi("PlayButton"));
    EXPECT_EQ(SlideText(), Missing("loc_end_a_slide_3"));
    // The question's background covers the play button; these are presses that still
    // reach it (the button is what must not answer).
    engine::Button& play = *Find("PlayButton").GetComponent<engine::Button>();
    play.onClick.Invoke(&play);
    play.onClick.Invoke(&play);
    ASSERT_TRUE(Run(2.1));
    EXPECT_EQ(All("QuestionCanvas(Clone)").size(), 1u);
    EXPECT_EQ(finishes.count, 0);
    EXPECT_EQ(QuestionText(), Missing("loc_end_a_slide_4"));

    engine::Button& answer = *Find("ReturnButton").GetComponent<engine::Button>();
    answer.onClick.Invoke(&answer);
    answer.onClick.Invoke(&answer);
    ASSERT_TRUE(Run(1.1));
    EXPECT_EQ(finishes.count, 1);
    ASSERT_TRUE(Frames(1));
    EXPECT_EQ(Current(), "Lvl_001A");
    EXPECT_TRUE(app->world().FindByPath("FinalEvaluation(Clone)", true).empty()) << "the story goes on";
}

// With the player's auto-advance on, each slide moves on after the reading time by itself;
// the ending's question is never answered for the player; "until I tap" keeps a slide.
TEST_F(ComicsSlideshowTest, AutoAdvanceMovesTheSlidesOnButNeverAnswersTheQuestion) {
    PlayerSettings::Shared().SetComicsAutoAdvance(true);
    ASSERT_TRUE(StartNewGame("end_a"));
    const double slide = SlideshowPlayerBehaviour::AUTO_ADVANCE_SECONDS;
    ASSERT_TRUE(Run(slide - 0.2));
    EXPECT_EQ(SlideText(), Missing("loc_end_a_slide_1"));
    ASSERT_TRUE(Run(0.4));
    EXPECT_EQ(SlideText(), Missing("loc_end_a_slide_2"));
    ASSERT_TRUE(Run(2 * slide));
    EXPECT_EQ(All("QuestionCanvas(Clone)").size(), 1u) << "the slides are through: the question is asked";
    ASSERT_TRUE(Run(30.0));
    EXPECT_EQ(finishes.count, 0) << "and left for the player to answer";
    EXPECT_EQ(All("QuestionCanvas(Clone)").size(), 1u);

    PlayerSettings::Shared().SetReadingTime(PlayerSettings::ReadingTime::UntilTap);
    ASSERT_TRUE(StartNewGame("c01"));
    ASSERT_TRUE(Run(30.0));
    EXPECT_EQ(SlideText(), Missing("loc_c01_slide_1")) << "until a tap";
    ASSERT_TRUE(TapUi("PlayButton"));
    EXPECT_EQ(SlideText(), Missing("loc_c01_slide_2"));
}

// A comics without slides ends in its slideshow's first frame, which comes before the
// screen's own start in the template's order: its start is raised first all the same, so
// analytics times the screen and reports it.
TEST_F(ComicsSlideshowTest, AComicsWithoutSlidesStartsBeforeItFinishes) {
    ScreenTrace trace;
    EventAggregator::TrackEvents.OnScreenStarted.Subscribe<&ScreenTrace::Started>(&trace);
    EventAggregator::OnScreenFinished.Subscribe<&ScreenTrace::Finished>(&trace);
    ASSERT_TRUE(StartNewGame("empty"));
    ASSERT_TRUE(Frames(1));
    EventAggregator::TrackEvents.OnScreenStarted.Unsubscribe<&ScreenTrace::Started>(&trace);
    EventAggregator::OnScreenFinished.Unsubscribe<&ScreenTrace::Finished>(&trace);
    EXPECT_EQ(trace.lines, (std::vector<std::string>{"start empty", "finish", "start Lvl_001A"}));
    EXPECT_EQ(Current(), "Lvl_001A");
}

// The finish button shows nothing and takes no tap until the question has faded in; then
// it fades in itself and answers.
TEST_F(ComicsSlideshowTest, TheFinishButtonAppearsOnlyOnceTheQuestionHasFadedIn) {
    ASSERT_TRUE(StartNewGame("end_empty"));
    for (const double fading : {0.5, 1.0}) {  // the background, then the text, fade in
        ASSERT_TRUE(Run(fading));
        EXPECT_TRUE(All("QuestionCanvas(Clone)/ReturnButton").empty()) << "after " << fading << " s more";
        ASSERT_TRUE(TapUi("QuestionCanvas(Clone)/QuestionText"));
    }
    ASSERT_TRUE(Run(1.0));
    EXPECT_EQ(finishes.count, 0);
    EXPECT_EQ(Current(), "end_empty");
    engine::SceneObject& button = Find("QuestionCanvas(Clone)/ReturnButton");
    EXPECT_FLOAT_EQ(button.GetComponent<engine::Image>()->color().a, 1.0f) << "faded in by now";
    EXPECT_FLOAT_EQ(Find("QuestionCanvas(Clone)/ReturnButton/Label").GetComponent<engine::Text>()->color().a, 1.0f);
    ASSERT_TRUE(TapUi("QuestionCanvas(Clone)/ReturnButton"));
    ASSERT_TRUE(Run(1.1));
    EXPECT_EQ(finishes.count, 1);
}

// The screen manager moves on only for the screen it shows, and a screen finishes once: a
// finish raised from no screen or from another screen is heard (analytics count it) but
// changes nothing.
TEST_F(ComicsSlideshowTest, OnlyTheCurrentScreensFirstFinishMovesTheStoryOn) {
    ASSERT_TRUE(StartNewGame("c01"));
    struct StrayScreen : IngameScreenBehaviour {};
    engine::SceneObject* stray = app->world().CreateObject("Stray");
    stray->AddComponent<StrayScreen>()->Finish();
    EventAggregator::OnScreenFinished.Raise();
    ASSERT_TRUE(Frames(1));
    EXPECT_EQ(finishes.count, 2);
    EXPECT_EQ(Current(), "c01");
    EXPECT_EQ(Main::ScreenManager()->NextScreens().size(), 1u);
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning,
                                      "Ignored a finish that does not come from the current screen"));

    IngameScreenBehaviour& comics = *Main::ScreenManager()->CurrentScreen();
    comics.Finish();
    comics.Finish();
    EXPECT_EQ(finishes.count, 3);
    ASSERT_TRUE(Frames(1));
    EXPECT_EQ(Current(), "Lvl_001A");
    EXPECT_TRUE(app->world().FindByPath("FinalEvaluation(Clone)", true).empty())
        << "a second finish would have ended the story";
}

// A decision accepted twice on one level (two clicks in one frame) queues its screens once:
// the second command belongs to a screen that has finished.
TEST_F(ComicsSlideshowTest, AFinishedScreenQueuesNothingMore) {
    ASSERT_TRUE(StartNewGame("empty"));  // finishes in its first frame: the first level follows
    ASSERT_TRUE(Frames(1));
    IngameScreenBehaviour* level = Main::ScreenManager()->CurrentScreen();
    ASSERT_EQ(Current(), "Lvl_001A");
    const auto next = engine::Assets::Load<engine::Template>("templates/Lvl_999A");
    const auto comics = engine::Assets::Load<SlideshowComicsData>("Resources/Comics/c01");
    finishes.count = 0;
    LoadNextLevelCommand(next, comics, level).Execute();
    LoadNextLevelCommand(next, comics, level).Execute();
    EXPECT_EQ(finishes.count, 1);
    EXPECT_EQ(Current(), "ComicsScreen(Clone)");
    EXPECT_EQ(Main::ScreenManager()->NextScreens().size(), 1u) << "only the one next level";
    EXPECT_EQ(Main::Definitions()->ComicsDefinitions.ComicsData.size(), 1u);
}

// A screen template may place another screen's template (the tutorial level places the first
// level): what is inside finishes the outer screen, the one the screen manager made.
TEST(IngameScreenBehaviour, APartBelongsToTheOutermostScreen) {
    struct Screen : IngameScreenBehaviour {};
    engine::World world;
    engine::SceneObject* outer = world.CreateObject("Tutorial");
    auto* outerScreen = outer->AddComponent<Screen>();
    engine::SceneObject* inner = world.CreateObject("Lvl_001A", outer);
    inner->AddComponent<Screen>();
    auto* point = world.CreateObject("DecisionPoint", inner)->AddComponent<Screen>();
    EXPECT_EQ(IngameScreenBehaviour::Of(*point), outerScreen);
    EXPECT_EQ(IngameScreenBehaviour::Of(*outerScreen), outerScreen);
}

// A comics screen whose template names its comics plays that one and leaves the shared queue
// (and the comics' own slides) as they were.
TEST_F(ComicsSlideshowTest, AuthoredComicsDataLeavesTheQueueAlone) {
    ASSERT_TRUE(StartNewGame("c01", "templates/AuthoredComics"));
    EXPECT_EQ(Current(), "end_a");
    EXPECT_EQ(SlideText(), Missing("loc_end_a_slide_1"));
    const auto& queue = Main::Definitions()->ComicsDefinitions.ComicsData;
    ASSERT_EQ(queue.size(), 1u);
    EXPECT_EQ(queue.front().name(), "c01");
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(TapUi("PlayButton"));
    EXPECT_EQ(engine::Assets::Load<SlideshowComicsData>("Resources/Comics/end_a")->Slides.size(), 3u);
}

// Each slide starts its loop unless it continues the one before (then its own loop is not
// used); every slide replaces the one-shot, also with none. A slide without a picture hides
// the picture and says so.
TEST_F(ComicsSlideshowTest, SlideSoundsAndPictures) {
    ASSERT_TRUE(StartNewGame("sounds"));
    const auto& picture = *Find("Picture").GetComponent<engine::SpriteRenderer>();
    EXPECT_EQ(Source(true).clip().name(), "DuskWind");
    EXPECT_EQ(Source(false).clip().name(), "DistantBell");
    EXPECT_TRUE(picture.IsActiveAndEnabled());

    ASSERT_TRUE(TapUi("PlayButton"));
    EXPECT_EQ(Source(true).clip().name(), "DuskWind") << "the loop goes on";
    EXPECT_TRUE(Source(true).IsPlaying());
    EXPECT_FALSE(Source(false).clip());
    EXPECT_FALSE(picture.IsActiveAndEnabled());
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning,
                                      "SlideshowPlayerBehaviour.SetComicsAsBgImageOrHide(): Missing comics"));

    ASSERT_TRUE(TapUi("PlayButton"));
    EXPECT_FALSE(Source(true).clip()) << "a slide with no loop of its own silences it";
    EXPECT_EQ(Source(false).clip().name(), "LampClink");
    EXPECT_TRUE(picture.IsActiveAndEnabled());
}

// A comics holds decoded only the slide it shows and the one after it (decoded while this one
// shows, so a press shows it at once); a slide's picture goes once the next replaces it, and
// the last with the screen.
TEST_F(ComicsSlideshowTest, OnlyTheSlideShownAndTheNextAreDecoded) {
    ASSERT_TRUE(StartNewGame("com_001_opening"));
    const auto comics = engine::Assets::Load<SlideshowComicsData>("Resources/Comics/com_001_opening");
    ASSERT_EQ(comics->Slides.size(), 3u);
    const auto decoded = [&] {
        std::string which;
        for (const auto& slide : comics->Slides)
            which += engine::Assets::IsLoaded(typeid(engine::Sprite), slide.BgImage.path()) ? '1' : '0';
        return which;
    };
    EXPECT_EQ(decoded(), "110");
    ASSERT_TRUE(TapUi("PlayButton"));
    EXPECT_EQ(decoded(), "011");
    ASSERT_TRUE(TapUi("PlayButton"));
    EXPECT_EQ(decoded(), "001");
    ASSERT_TRUE(TapUi("PlayButton"));
    ASSERT_TRUE(Frames(2));
    EXPECT_NE(Current(), "com_001_opening");
    EXPECT_EQ(decoded(), "000") << "nothing of a comics stays once it is left";
}

// On a phone held upright a slide shows its portrait picture, and only that one is decoded;
// the picture fills the width from the top and more than half the height, the slide's text
// stands right under it and the play button in the lower third. Turned wide, the same slide
// shows its landscape picture with the band as authored, and back again.
class PortraitComicsTest : public ComicsSlideshowTest {
protected:
    void SetUp() override {
        options.width = 390;
        options.height = 844;
        ComicsSlideshowTest::SetUp();
    }
};

TEST_F(PortraitComicsTest, APhoneHeldUprightShowsThePortraitPictureAboveTheText) {
    ASSERT_TRUE(StartNewGame("com_001_opening"));
    ASSERT_TRUE(Frames(1));  // laid out
    const auto comics = engine::Assets::Load<SlideshowComicsData>("Resources/Comics/com_001_opening");
    const auto& first = comics->Slides.at(0);
    ASSERT_TRUE(first.PortraitImage);
    const auto& picture = *Find("Picture").GetComponent<engine::SpriteRenderer>();
    const auto isLoaded = [](const auto& link) { return engine::Assets::IsLoaded(typeid(engine::Sprite), link.path()); };
    EXPECT_EQ(picture.sprite().path(), first.PortraitImage.path());
    EXPECT_FALSE(isLoaded(first.BgImage)) << "the landscape picture is not decoded for an upright window";
    EXPECT_TRUE(isLoaded(comics->Slides.at(1).PortraitImage)) << "the next slide is decoded ahead, for this shape";

    auto& camera = *Find("Camera").GetComponent<engine::Camera>();
    const float pictureY = picture.object().transform().position().y;
    const float cameraY = camera.object().transform().position().y;
    const float visible = 2.0f * camera.orthographicSize;
    const float pictureHeight = 7.2f;
    EXPECT_GE(pictureHeight / visible, 0.55f) << "the picture covers more than half of the height";
    EXPECT_NEAR(pictureY + pictureHeight / 2, cameraY + visible / 2, 1e-3f) << "it stands at the top";
    EXPECT_NEAR(2.0f * camera.orthographicSize * camera.aspect(), 5.4f, 1e-3f) << "it fills the width";
    const float pictureBottomPx = (pictureY - pictureHeight / 2 - (cameraY - visible / 2)) / visible * 844.0f;

    const auto rect = [&](const std::string& path) { return Find(path).GetComponent<engine::RectTransform>(); };
    EXPECT_NEAR(rect("TextBand")->screenMax().y, pictureBottomPx, 1.5f) << "the band reaches up to the picture";
    EXPECT_LE(rect("SlideText")->screenMax().y, pictureBottomPx + 0.5f) << "the text is under the picture";
    EXPECT_LT(rect("PlayButton")->screenMax().y, 844.0f / 3.0f) << "the play button is in the lower third";

    camera.SetScreenSizeOverride({1280, 720});
    ASSERT_TRUE(Frames(1));
    EXPECT_EQ(picture.sprite().path(), first.BgImage.path()) << "a wide window shows the landscape picture";
    EXPECT_FLOAT_EQ(rect("TextBand")->anchorMax.y, 0.24f) << "the band as authored";
    camera.SetScreenSizeOverride({390, 844});
    ASSERT_TRUE(Frames(1));
    EXPECT_EQ(picture.sprite().path(), first.PortraitImage.path());

    ASSERT_TRUE(TapUi("PlayButton"));
    EXPECT_EQ(picture.sprite().path(), comics->Slides.at(1).PortraitImage.path());
}

// The shipped opening comics as a new game starts: its stylizer on the comics camera, its
// three slides in the profile's language, then the first level.
TEST_F(ComicsSlideshowTest, ANewGameOpensWithTheOpeningComicsThenTheFirstLevel) {
    ASSERT_TRUE(StartNewGame(""));
    EXPECT_EQ(Current(), "com_001_opening");
    const auto& stylizer = *Find("com_001_opening/Camera").GetComponent<engine::Stylizer>();
    EXPECT_TRUE(stylizer.dither);
    EXPECT_EQ(stylizer.ditherPattern, engine::DitherPattern::Bayer4);
    EXPECT_FALSE(stylizer.palette.empty());
    for (int k = 1; k <= 3; ++k) {
        EXPECT_EQ(SlideText().rfind("Invalid", 0), std::string::npos) << SlideText();
        ASSERT_TRUE(TapUi("PlayButton"));
    }
    EXPECT_EQ(finishes.count, 1);
    ASSERT_TRUE(Frames(1));
    EXPECT_EQ(Current(), "Lvl_001A");
    EXPECT_TRUE(All("com_001_opening").empty());
}

// The stylizer settings of a comics, on a bare stylizer: a palette or a pattern turns
// dithering on and sets both, clearing the one left unset; neither turns it off and keeps
// what the screen authored.
TEST(SlideshowStylizerSetupBehaviour, AppliesWhatTheComicsSets) {
    using P = engine::DitherPattern;
    const std::vector<engine::Color> authored = {engine::Color{1, 0, 0, 1}};
    const std::vector<engine::Color> warm = {engine::Color{0.1f, 0.1f, 0.2f, 1},
                                             engine::Color{1, 0.9f, 0.6f, 1}};
    struct Case {
        const char* what;
        std::optional<SlideshowComicsData::StylizerProps> props;
        bool dither;
        std::vector<engine::Color> palette;
        P pattern;
    };
    const std::vector<Case> cases = {
        {"palette and pattern", SlideshowComicsData::StylizerProps{warm, P::Bayer2}, true, warm, P::Bayer2},
        {"only the pattern", SlideshowComicsData::StylizerProps{{}, P::Bayer2}, true, {}, P::Bayer2},
        {"only the palette", SlideshowComicsData::StylizerProps{warm, std::nullopt}, true, warm, P::Bayer4},
        {"neither", SlideshowComicsData::StylizerProps{}, false, authored, P::Bayer8},
        {"no settings at all", std::nullopt, false, authored, P::Bayer8},
    };
    for (const Case& c : cases) {
        engine::World world;
        engine::SceneObject* screen = world.CreateObject("Screen");
        auto* setup = screen->AddComponent<SlideshowStylizerSetupBehaviour>();
        auto* stylizer = world.CreateObject("Camera", screen)->AddComponent<engine::Stylizer>();
        stylizer->dither = true;
        stylizer->palette = authored;
        stylizer->ditherPattern = P::Bayer8;
        SlideshowComicsData data;
        data.StylizerDefinitions = c.props;
        setup->TrySetupStylizerFrom(data);
        EXPECT_EQ(stylizer->dither, c.dither) << c.what;
        EXPECT_EQ(stylizer->palette.size(), c.palette.size()) << c.what;
        EXPECT_EQ(stylizer->ditherPattern, c.pattern) << c.what;
    }
}

// The comics camera shows the whole 16:9 picture in any window: filling the height of a
// landscape window, the width of a portrait one, where the picture stands above the middle.
TEST(ComicsLetterboxBehaviour, KeepsTheWholePictureInViewAtItsAspect) {
    struct Case {
        glm::ivec2 window;
        float orthographicSize;
    };
    const std::vector<Case> cases = {
        {{1280, 720}, 2.7f},
        {{390, 844}, 9.6f * 844.0f / 390.0f / 2.0f},  // the width fills the window
        {{2560, 720}, 2.7f},                          // bars at the sides
    };
    for (const Case& c : cases) {
        engine::World world;
        const auto tpl = test::TemplateFromText("tests/Letterbox", R"({
            "name": "Screen", "children": [
              { "name": "Picture", "position": [0, 0, 10], "components": [ { "type": "SpriteRenderer" } ] },
              { "name": "Camera", "components": [ { "type": "Camera" },
                { "type": "ComicsLetterboxBehaviour", "_picture": { "ref": "Picture" }, "_pictureCenterHeight": 0.62 } ] } ] })");
        engine::SceneObject* screen = engine::Instantiate(world, tpl);
        ASSERT_NE(screen, nullptr);
        auto& camera = *screen->FindChild("Camera")->GetComponent<engine::Camera>();
        camera.SetScreenSizeOverride(c.window);
        world.Step(1.0 / 60.0);
        SCOPED_TRACE(testing::Message() << c.window.x << "x" << c.window.y);
        EXPECT_NEAR(camera.orthographicSize, c.orthographicSize, 1e-4f);
        const float visibleWidth = 2.0f * camera.orthographicSize * camera.aspect();
        EXPECT_GE(visibleWidth + 1e-4f, 9.6f);
        const float cameraY = camera.object().transform().localPosition().y;
        const float top = cameraY + camera.orthographicSize, bottom = cameraY - camera.orthographicSize;
        EXPECT_GE(top + 1e-4f, 2.7f) << "the picture's top is in view";
        EXPECT_LE(bottom - 1e-4f, -2.7f) << "the picture's bottom is in view";
        if (c.window.y > c.window.x) {
            // 62% up the window: the text band below has the lower part to itself.
            EXPECT_NEAR((0.0f - bottom) / (2.0f * camera.orthographicSize), 0.62f, 1e-4f);
        }
    }
}

// A picture taller than wide (a portrait picture) fills the window's width from the top up to
// 62 % of its height, and the text band reaches up to its lower edge; a landscape picture
// leaves the band as authored.
TEST(ComicsLetterboxBehaviour, FramesAPortraitPictureAtTheTopWithTheBandBelow) {
    struct Case {
        glm::ivec2 window;
        glm::ivec2 picturePixels;
        float share;      // of the window's height the picture covers
        float bandTop;    // the band's anchorMax.y
    };
    const float phone = 7.2f / (5.4f * 844.0f / 390.0f);
    const std::vector<Case> cases = {
        {{390, 844}, {540, 720}, phone, 1.0f - phone},        // the width fills the phone
        {{600, 800}, {540, 720}, 0.62f, 0.38f},               // less tall: at most 62 %
        {{390, 844}, {960, 540}, 5.4f / (9.6f * 844.0f / 390.0f), 0.24f},  // landscape: as authored
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.window.x << "x" << c.window.y << " picture " << c.picturePixels.x);
        engine::World world;
        const auto tpl = test::TemplateFromText("tests/LetterboxPortrait", R"({
            "name": "Screen", "children": [
              { "name": "Picture", "position": [0, 0, 10], "components": [ { "type": "SpriteRenderer" } ] },
              { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
                { "name": "TextBand", "components": [
                  { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0.24], "sizeDelta": [0, 0] } ] } ] },
              { "name": "Camera", "components": [ { "type": "Camera" },
                { "type": "ComicsLetterboxBehaviour", "_picture": { "ref": "Picture" }, "_pictureCenterHeight": 0.62,
                  "_textBand": { "ref": "Canvas/TextBand", "component": "RectTransform" } } ] } ] })");
        engine::SceneObject* screen = engine::Instantiate(world, tpl);
        ASSERT_NE(screen, nullptr);
        auto& picture = *screen->FindChild("Picture")->GetComponent<engine::SpriteRenderer>();
        const glm::ivec2 px = c.picturePixels;
        picture.SetSprite(engine::AssetRef<engine::Sprite>(
            engine::MakeSprite("Slide", px.x, px.y, std::vector<uint8_t>(size_t(px.x) * px.y * 4, 255)), ""));
        auto& camera = *screen->FindChild("Camera")->GetComponent<engine::Camera>();
        camera.SetScreenSizeOverride(c.window);
        world.Step(1.0 / 60.0);
        const bool tall = px.y > px.x;
        const float height = tall ? 7.2f : 5.4f;
        const float visible = 2.0f * camera.orthographicSize;
        EXPECT_NEAR(height / visible, c.share, 1e-4f);
        EXPECT_LE(tall ? 5.4f : 9.6f, visible * camera.aspect() + 1e-4f) << "the whole width in view";
        const float top = camera.object().transform().localPosition().y + visible / 2;
        if (tall) {
            EXPECT_NEAR(top, height / 2, 1e-4f) << "at the top of the window";
        }
        EXPECT_NEAR(screen->FindChild("Canvas")->FindChild("TextBand")->GetComponent<engine::RectTransform>()->anchorMax.y,
                    c.bandTop, 1e-4f);
    }
}

// Every shipped comics loads whole: each slide's picture and every sound it names are there,
// Every comics of the shipped story loads whole: each slide's picture and every sound it names are there,
// and every text it shows (slides, and the question of an ending comics) is in the table in
// all three languages.
TEST(ShippedComics, LoadWithEveryPictureSoundAndText) {
    const fs::path content = YANDREL_CONTENT_DIR;
    const std::string previousRoot = engine::Content::Root();
    engine::Content::SetRoot(content.string());
    engine::Assets::ClearCache();
    std::ifstream tableFile(content / "Resources/loca.json");
    const std::string table((std::istreambuf_iterator<char>(tableFile)), {});
    const std::map<std::string, int> story = {
        {"com_001_opening", 3}, {"com_002_forest", 3}, {"com_003_river", 3}, {"com_004_steps", 3},
        {"com_005_ridge", 3},   {"end_001_beacon", 3}, {"end_002_lantern", 3}, {"end_003_bell", 3},
        {"end_004_dark", 3}};
    std::set<std::string> found;
    for (const auto& entry : fs::directory_iterator(content / "Resources/Comics")) {
        const std::string id = entry.path().stem().string();
        SCOPED_TRACE(id);
        found.insert(id);
        engine::Log::ClearRecord();
        const auto comics = engine::Assets::Load<SlideshowComicsData>("Resources/Comics/" + id);
        ASSERT_TRUE(comics);
        EXPECT_FALSE(engine::Log::Contains(engine::LogLevel::Error, ""))
            << "a picture or sound failed to load";
        const test::JsonProbe authored = test::JsonProbe::FromFile(entry.path());
        ASSERT_EQ(comics->Slides.size(), authored.Size("/Slides"));
        if (story.count(id)) {
            EXPECT_EQ(static_cast<int>(comics->Slides.size()), story.at(id));
        }
        for (size_t i = 0; i < comics->Slides.size(); ++i) {
            const auto& slide = comics->Slides[i];
            EXPECT_TRUE(slide.BgImage) << "slide " << i + 1;
            EXPECT_TRUE(slide.PortraitImage) << "slide " << i + 1 << " has its picture for a phone held upright";
            const std::string authoredSlide = "/Slides/" + std::to_string(i);
            EXPECT_EQ(static_cast<bool>(slide.SoundLoop), authored.IsText(authoredSlide + "/SoundLoop"));
            EXPECT_EQ(static_cast<bool>(slide.SoundOneshot), authored.IsText(authoredSlide + "/SoundOneshot"));
        }
        const size_t texts = comics->Slides.size() + (id.rfind("end", 0) == 0 ? 1 : 0);
        for (const char* language : {"SK", "CZ", "EN"}) {
            const auto sheet = LocaJsonParser(language).Parse(table, "dynamic_loca");
            for (size_t k = 1; k <= texts; ++k) {
                const std::string locaId = "loc_" + id + "_slide_" + std::to_string(k);
                EXPECT_TRUE(sheet.count(locaId)) << locaId << " in " << language;
            }
        }
    }
    for (const auto& [id, slides] : story) EXPECT_TRUE(found.count(id)) << id;
    engine::Assets::ClearCache();
    engine::Content::SetRoot(previousRoot);
}

// A comics played to its end before offers Skip, which shows the remaining slides at once and
// then does what the press after the last one does: a normal comics finishes once, an ending
// comics asks its question and finishes only when answered. The history holds the same
// entries as pressing through gives. One never seen offers no Skip.
TEST_F(ComicsSlideshowTest, ASeenComicsOffersSkipWhichEndsItAsPressingThroughWould) {
    const auto skipShown = [this] {
        const auto found = app->world().FindByPath("Canvas/SkipButton", true);
        return found.size() == 1 && found[0]->activeInHierarchy();
    };
    for (const char* comics : {"c01", "end_a"}) {
        SCOPED_TRACE(comics);
        const bool ending = comics[0] == 'e';
        finishes.count = 0;
        ASSERT_TRUE(StartNewGame(comics));
        EXPECT_FALSE(skipShown()) << "never seen";
        ASSERT_TRUE(TapUi("PlayButton"));
        ASSERT_TRUE(TapUi("PlayButton"));
        ASSERT_TRUE(TapUi("PlayButton"));
        if (ending) {
            ASSERT_TRUE(Run(2.1));
            engine::Button& answer = *Find("ReturnButton").GetComponent<engine::Button>();
            answer.onClick.Invoke(&answer);
            ASSERT_TRUE(Run(1.1));
        }
        ASSERT_EQ(finishes.count, 1);
        const std::vector<HistoryEntry> pressed = RoadHistory::Entries();
        EXPECT_TRUE(Journal::Shared().HasSeenComics(comics));

        finishes.count = 0;
        ASSERT_TRUE(StartNewGame(comics));
        ASSERT_TRUE(skipShown());
        ASSERT_TRUE(TapUi("SkipButton"));
        EXPECT_FALSE(skipShown());
        if (ending) {
            EXPECT_EQ(finishes.count, 0) << "the question is still to be answered";
            ASSERT_TRUE(Run(2.1));
            EXPECT_EQ(All("QuestionCanvas(Clone)").size(), 1u);
            engine::Button& answer = *Find("ReturnButton").GetComponent<engine::Button>();
            answer.onClick.Invoke(&answer);
            ASSERT_TRUE(Run(1.1));
        }
        EXPECT_EQ(finishes.count, 1);
        ASSERT_TRUE(Frames(1));
        EXPECT_EQ(Current(), "Lvl_001A");
        EXPECT_EQ(RoadHistory::Entries(), pressed);
    }
}
