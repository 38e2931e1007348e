// The player's reading and motion settings, from the settings file to what the real game shows
// on the test level.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "app/GameApp.h"
#include "engine/animation/Animator.h"
#include "engine/animation/Tween.h"
#include "engine/object/SceneObject.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextStyle.h"
#include "engine/input/Input.h"
#include "game/core/Event.h"
#include "game/core/SceneBuildIndex.h"
#include "game/frontend/AccessibilitySettingsBehaviour.h"
#include "game/frontend/QuitWindowBehaviour.h"
#include "game/persistence/PlayerSettings.h"
#include "tests/support/HeadlessGame.h"

using namespace yandrel;

namespace {

// Boots the real game straight into one level with a given settings file, so each test goes from
// the JSON text to what the level's information text shows.
class AccessibilityOnTestLevel : public test::HeadlessGameTest {
protected:
    ::testing::AssertionResult Start(const std::string& settings) {
        // An empty string writes no file, so the game starts from whatever is in the data folder:
        // nothing on a first start, or what the run before it saved.
        if (!settings.empty()) {
            std::filesystem::create_directories(dataDir);
            std::ofstream(dataDir / PlayerSettings::FILE_NAME) << settings;
        }
        options.level = "Lvl_999A";
        options.frameTime = 1.0 / 30.0;
        YANDREL_RETURN_IF_FAILED(Boot());
        return Frames(2);
    }
    // Looked up afresh at each call, so it also fits the world of a second Start; call it only
    // once Start has succeeded.
    engine::SceneObject& Info() { return *FindOne("LevelInfoText"); }
    float InfoAlpha() { return Info().GetComponent<engine::Text>()->drawColor().a; }
    // The state keeps the name FX_Fade_Out after the fade has ended, so the name tells that the
    // fade began and InfoAlpha tells how far it got.
    std::string InfoState() {
        return std::string(Info().GetComponent<engine::Animator>()->GetCurrentAnimatorStateInfo().name);
    }
};

TEST_F(AccessibilityOnTestLevel, TheInformationTextGoesAsDesignedAndStaysUntilATapWhenAskedTo) {
    ASSERT_TRUE(Start(""));
    ASSERT_TRUE(Wait(6.0));
    EXPECT_EQ(InfoState(), "FX_Fade_Out");
    EXPECT_EQ(InfoAlpha(), 0.0f) << "gone after 6 s as designed";
}

TEST_F(AccessibilityOnTestLevel, UntilATapTheInformationTextIsStillShownAfterAMinute) {
    ASSERT_TRUE(Start(R"({"version": 1, "readingTime": "until-tap"})"));
    ASSERT_TRUE(Wait(60.0));
    EXPECT_NE(InfoState(), "FX_Fade_Out");
    EXPECT_GT(InfoAlpha(), 0.9f);
    ASSERT_TRUE(Tap({200, 200}));
    ASSERT_TRUE(Wait(3.0));
    EXPECT_EQ(InfoState(), "FX_Fade_Out") << "a tap lets it go";
}

TEST_F(AccessibilityOnTestLevel, ReducedMotionShortensTheFadeInAndItsEventStillStartsTheCount) {
    // The fade-in's clip raises the event that starts the designed count of 3 s; with reduced
    // motion it ends within 0.15 s, so the fade-out begins well before it would otherwise.
    ASSERT_TRUE(Start(R"({"version": 1, "reducedMotion": true})"));
    EXPECT_TRUE(engine::Tweens::ReducedMotion());
    // The fade-in's 0.15 s at most and the count of 3 s make 3.15 s, so 3.3 s leaves a small
    // margin.
    ASSERT_TRUE(Wait(3.3));
    EXPECT_EQ(InfoState(), "FX_Fade_Out");
}

TEST_F(AccessibilityOnTestLevel, TextSizeFontAndSpacingReachEveryTextAndAnOldFileHasTheDefaults) {
    ASSERT_TRUE(Start(R"({"version": 1, "textSize": "larger", "readingFont": "opendyslexic", "lineSpacingPercent": 150, "highContrast": true})"));
    const engine::TextStyle& style = engine::TextStyle::Current();
    EXPECT_EQ(style.scale, 1.5f);
    EXPECT_EQ(style.lineSpacing, 1.5f);
    EXPECT_TRUE(style.highContrast);
    ASSERT_TRUE(style.font);
    const engine::Text* text = Info().GetComponent<engine::Text>();
    // Compares pointers: the text must draw with the very font the style holds, not another one of
    // the same name.
    EXPECT_EQ(text->font(), style.font.get());
    EXPECT_EQ(text->font()->name(), "OpenDyslexic-Regular");
    // fontSize() stays the authored size and only the shown size is scaled, so the factor is not
    // applied twice.
    EXPECT_EQ(text->shownFontSize(), text->fontSize() * 1.5f);
    // Every Slovak and Czech letter is in the reading font.
    for (const char32_t c : std::u32string(U"áäčďéěíĺľňóôŕřšťúůýžÁÄČĎÉĚÍĹĽŇÓÔŔŘŠŤÚŮÝŽ„“–…"))
        EXPECT_TRUE(style.font->HasGlyph(c)) << static_cast<uint32_t>(c);

    // This test writes nothing to this folder, so the values read are the defaults, whatever the
    // running game was given.
    const PlayerSettings old = PlayerSettings::Load((root / "old").string());
    EXPECT_EQ(old.GetTextSize(), PlayerSettings::TextSize::Normal);
    EXPECT_EQ(old.GetReadingTime(), PlayerSettings::ReadingTime::AsDesigned);
    EXPECT_FALSE(old.ReducedMotion());
    EXPECT_FALSE(old.ComicsAutoAdvance());
}

TEST_F(AccessibilityOnTestLevel, ASteppedSettingIsInEffectAtOnceAndAfterARestart) {
    ASSERT_TRUE(Start(R"({"version": 1, "musicVolume": 40})"));
    using S = AccessibilitySettingsBehaviour::Setting;
    // Each call moves a setting one place on from its default: Normal to Large, which is scale
    // 1.25, AsDesigned to Longer, and the two switches from off to on.
    AccessibilitySettingsBehaviour::Step(S::TextSize);
    AccessibilitySettingsBehaviour::Step(S::ReadingTime);
    AccessibilitySettingsBehaviour::Step(S::ComicsAutoAdvance);
    AccessibilitySettingsBehaviour::Step(S::SpokenText);
    EXPECT_EQ(engine::TextStyle::Current().scale, 1.25f);
    // The first game must be gone before the second boots. Start then gets an empty string,
    // because any other text would overwrite the file that the steps saved.
    app.reset();
    ASSERT_TRUE(Start(""));
    const PlayerSettings& settings = PlayerSettings::Shared();
    EXPECT_EQ(settings.GetTextSize(), PlayerSettings::TextSize::Large);
    EXPECT_EQ(settings.GetReadingTime(), PlayerSettings::ReadingTime::Longer);
    EXPECT_TRUE(settings.ComicsAutoAdvance());
    EXPECT_TRUE(settings.SpokenText());
    EXPECT_EQ(settings.MusicVolume(), 40) << "the other keys stay";
    EXPECT_EQ(engine::TextStyle::Current().scale, 1.25f);
}

// The same level start with and without reduced motion raises the same events in the same
// order; only when they come differs.
TEST_F(AccessibilityOnTestLevel, ReducedMotionKeepsTheOrderOfTheEvents) {
    std::vector<std::string> runs[2];
    for (int reduced = 0; reduced < 2; ++reduced) {
        // A static pointer can be used in the sink's lambda without a capture; each pass points it
        // at its own list.
        static std::vector<std::string>* lines = nullptr;
        lines = &runs[reduced];
        // Set before Start so that the events of the boot are recorded too.
        EventTrace::SetSink([](const std::string& line) { lines->push_back(line); });
        ASSERT_TRUE(Start(reduced ? R"({"version": 1, "reducedMotion": true})" : R"({"version": 1})"));
        ASSERT_TRUE(Wait(8.0));
        // Taken off before the game is destroyed, so events raised while it shuts down stay out of
        // the comparison.
        EventTrace::SetSink(nullptr);
        app.reset();
        std::filesystem::remove(dataDir / PlayerSettings::FILE_NAME);
    }
    // Two empty lists would be equal as well, so the comparison counts only if something was
    // recorded.
    ASSERT_FALSE(runs[0].empty());
    EXPECT_EQ(runs[0], runs[1]);
}

// A window that scales open and shut does so at once with reduced motion, and what waits for
// the scale's end (the window switched off once shut) still happens.
TEST_F(AccessibilityOnTestLevel, ReducedMotionOpensAndShutsTheQuitWindowWithoutScaling) {
    // Start would boot into the test level, so the file is written here and the main menu is
    // loaded after a plain boot.
    std::filesystem::create_directories(dataDir);
    std::ofstream(dataDir / PlayerSettings::FILE_NAME) << R"({"version": 1, "reducedMotion": true})";
    ASSERT_TRUE(Boot());
    ASSERT_TRUE(Frames(1));
    app->world().LoadScene(ToInt(SceneBuildIndex::MainMenu));
    ASSERT_TRUE(Frames(2));
    auto* window = FindOne<QuitWindowBehaviour>("Canvas/QuitWindow");
    engine::SceneObject* shown = FindOne("QuitWindow/Window");
    ASSERT_TRUE(window && shown);
    // Press and release go into separate frames, so one call runs two frames. An ASSERT in here
    // leaves only the lambda, not the test.
    const auto press = [&] {
        engine::Input::QueueKey(engine::Key::Escape, true);
        ASSERT_TRUE(Frames(1));
        engine::Input::QueueKey(engine::Key::Escape, false);
        ASSERT_TRUE(Frames(1));
    };
    press();
    EXPECT_TRUE(window->IsWindowVisible());
    EXPECT_EQ(shown->transform().localScale().x, 1.0f) << "open in the frame after the press";
    // No tween may be left running: the scale has to be set outright, not be on its way.
    EXPECT_EQ(engine::Tweens::ActiveCount(), 0);
    press();
    EXPECT_FALSE(window->IsWindowVisible());
    EXPECT_EQ(shown->transform().localScale().x, 0.0f);
    EXPECT_EQ(engine::Tweens::ActiveCount(), 0);
}

// With 40 words, Longer gives 40 * 0.25 = 10 s; with 4 words it would give 1 s, so the designed 3
// s stand. A negative result means no end, so callers must test the sign before using it as a
// duration.
TEST(ReadingTime, LongerIsAQuarterSecondAWordNeverLessThanDesignedAndUntilATapHasNoEnd) {
    // A folder that does not exist gives the defaults, so the first check runs with AsDesigned,
    // where the word count does not matter.
    PlayerSettings settings = PlayerSettings::Load("/nonexistent-folder");
    EXPECT_EQ(settings.ReadingSeconds(3.0f, 40), 3.0f);
    settings.SetReadingTime(PlayerSettings::ReadingTime::Longer);
    EXPECT_EQ(settings.ReadingSeconds(3.0f, 40), 10.0f);
    EXPECT_EQ(settings.ReadingSeconds(3.0f, 4), 3.0f);
    settings.SetReadingTime(PlayerSettings::ReadingTime::UntilTap);
    EXPECT_LT(settings.ReadingSeconds(3.0f, 4), 0.0f);
    // Spaces at either end, the double space and the line break add no empty words.
    EXPECT_EQ(PlayerSettings::WordCount(" Two  words\nand three "), 4);
}

}  // namespace
