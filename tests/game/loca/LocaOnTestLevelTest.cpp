// The language manager and the localised views in the real game, headless, on the test level
// (entered straight from the command line, so no language screen loaded the tables).
#include <gtest/gtest.h>

#include <filesystem>

#include "app/GameApp.h"
#include "app/ScriptProfile.h"
#include "engine/animation/Animator.h"
#include "engine/base/Log.h"
#include "engine/object/World.h"
#include "engine/ui/Graphic.h"
#include "game/core/AppContext.h"
#include "game/loca/LanguageManager.h"
#include "game/loca/LanguageSpriteBehaviour.h"
#include "game/loca/LevelInfoPureTextBehaviour.h"
#include "game/loca/LocaBehaviour.h"
#include "game/loca/LocaManager.h"
#include "game/persistence/ProfileSerializer.h"
#include "game/player/GameplayControlsTriggerBehaviour.h"
#include "tests/support/HeadlessGame.h"
#include "tests/support/ReferenceFiles.h"

using namespace yandrel;

namespace {

// The shipped text of an id in one language, read from the table itself.
std::string Shipped(const char* code, const char* sheet, const char* locaId) {
    // The path comes from the fixture directory and the file is read straight from disk, so the
    // expected text does not depend on the tables the running game has loaded.
    const std::string table =
        test::ReadText(std::filesystem::path(YANDREL_STORY_FIXTURE_DIR) / "Resources" / "loca.json");
    return LocaJsonParser(code).Parse(table, sheet).at(locaId);
}
std::string InfoText(const char* code) {
    return Shipped(code, "dynamic_loca", "loc_lvl_999A_info_text");
}

// The fixture boots nothing by itself: each test calls Start first, because the helpers below need
// a world that already holds the level. Tests about timing pass their own frame length.
class LocaOnTestLevel : public test::HeadlessGameTest {
protected:
    ::testing::AssertionResult Start(double frameTime = 1.0 / 60.0) {
        // Cleared before the boot, so a later count of errors covers the start of the level as
        // well as the frames after it.
        engine::Log::ClearRecord();
        // The level and the frame length are options of the app, so both are set before Boot.
        options.level = "Lvl_999A";
        options.frameTime = frameTime;
        YANDREL_RETURN_IF_FAILED(Boot());
        // Frame 0 runs the Init scene; the level is created in frame 1.
        return Frames(2);
    }
    engine::SceneObject& Find(const std::string& path) {
        auto found = app->world().FindByPath(path, true);
        // An EXPECT, because gtest's ASSERT macros need a function returning void. A path that
        // matches two objects fails here too, though the first one is still returned.
        EXPECT_EQ(found.size(), 1u) << path;
        return *found.at(0);
    }
    engine::Text& InfoTextView() { return *Find("LevelInfoText").GetComponent<engine::Text>(); }
    std::string InfoTextState() {
        return std::string(
            Find("LevelInfoText").GetComponent<engine::Animator>()->GetCurrentAnimatorStateInfo().name);
    }
    // An object whose components are all in place before it is created.
    engine::SceneObject& Inactive(const char* name) {
        engine::SceneObject* o = app->world().CreateObject(name);
        // Switched off before the caller adds anything. The caller adds the components, fills in
        // their fields and then calls SetActive(true), so behaviours that read their neighbours or
        // fields on creation find them ready.
        o->SetActive(false);
        return *o;
    }
    // Goes through the file on disk instead of the profile in memory, so a match proves that the
    // profile was written. When reading fails, the error is recorded and a default profile is
    // returned, so the caller can still compare.
    PlayerProfileModel SavedProfile() const {
        const auto read = ProfileSerializer::Read(test::ReadBytes(dataDir / "profile.DATA"));
        EXPECT_EQ(read.outcome, ProfileSerializer::ReadResult::Outcome::Profile) << read.error;
        return read.profile.value_or(PlayerProfileModel{});
    }
};

}  // namespace

TEST_F(LocaOnTestLevel, ANewProfileGetsTheSlovakTables) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Frames(1));  // the button's label takes its text before its own first frame
    // No language has been chosen at this point, so SK is what the game falls back to.
    EXPECT_EQ(AppContext::LocaManager->Definitions().LoadedLanguage(), "SK");
    // This text comes from the dynamic sheet and the button's label from the static one, so the
    // two checks cover both sheets.
    EXPECT_EQ(InfoTextView().text(), InfoText("SK"));
    EXPECT_EQ(Find("TestButton/Label").GetComponent<engine::Text>()->text(),
              Shipped("SK", "static_loca", "loc_test_button"));
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::Error), 0);
}

TEST_F(LocaOnTestLevel, ChoosingALanguageSavesTheProfileAtOnceAndReloadsTheTables) {
    ASSERT_TRUE(Start());
    LanguageManager* languages = AppContext::LanguageManager.get();
    ASSERT_NE(languages, nullptr);
    // With no choice and no file at the start, whatever is found after SetLanguage must come from
    // that call.
    EXPECT_FALSE(languages->LanguageExists());
    EXPECT_FALSE(std::filesystem::exists(dataDir / "profile.DATA"));

    languages->SetLanguage(Language::Czech);
    // Starts from a default profile with only the two language fields changed, so the comparison
    // also fails if the call alters another compared field.
    PlayerProfileModel expected;
    expected.HasChosenLanguage = true;
    expected.ChosenLanguage = Language::Czech;
    // No frame runs between SetLanguage and this read, so the write has to happen inside the call.
    EXPECT_EQ(SavedProfile(), expected);
    EXPECT_TRUE(languages->LanguageExists());
    EXPECT_EQ(languages->GetLanguage(), Language::Czech);
    EXPECT_EQ(AppContext::LocaManager->Get("loc_lvl_999A_info_text"), InfoText("CZ"));
    EXPECT_EQ(InfoTextView().text(), InfoText("SK")) << "a text already shown keeps its language";

    // The same language again is still written and still reloaded.
    std::filesystem::remove(dataDir / "profile.DATA");
    // Puts empty sheets in place under the code CZ, the language already chosen. If SetLanguage
    // returned early for an unchanged language, the lookup below would find no text and the
    // removed file would stay missing.
    ASSERT_TRUE(AppContext::LocaManager->Definitions().InitializeLocaDefinitions(
        R"({ "static_loca": {}, "dynamic_loca": {} })", "CZ", "emptied for the test"));
    languages->SetLanguage(Language::Czech);
    EXPECT_EQ(SavedProfile(), expected);
    EXPECT_EQ(AppContext::LocaManager->Get("loc_lvl_999A_info_text"), InfoText("CZ"));
}

// With frames of one second: the authored fade-in lasts one second, so it ends in the
// level's first frame; the count then reads 1, 2 and 3 s, and the fourth frame asks for the
// fade-out, which keeps playing.
TEST_F(LocaOnTestLevel, TheInformationTextFadesOutInTheFourthFrameAfterItsFadeIn) {
    ASSERT_TRUE(Start(1.0));
    for (int frame = 1; frame <= 3; ++frame) {
        // Start has already run the level's first frame, in which the fade-in ended. The state
        // keeps the name FX_Fade_In while the count goes through 1, 2 and 3 s.
        ASSERT_TRUE(Frames(1));
        EXPECT_EQ(InfoTextState(), "FX_Fade_In") << "frame " << frame;
    }
    ASSERT_TRUE(Frames(1));
    EXPECT_EQ(InfoTextState(), "FX_Fade_Out");
    // Three more seconds show that the state neither returns to the fade-in nor moves on to
    // another one.
    ASSERT_TRUE(Frames(3));
    EXPECT_EQ(InfoTextState(), "FX_Fade_Out");
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::Error), 0);
}

TEST_F(LocaOnTestLevel, APopupHidesTheTextAndHoldsTheCountUntilItCloses) {
    ASSERT_TRUE(Start(1.0));
    ASSERT_TRUE(Frames(1));  // counted: 1 s
    engine::SceneObject* window = app->world().CreateObject("Window");
    window->AddComponent<GameplayControlsTriggerBehaviour>();
    // Checked with no frame in between: adding the component is enough to hide the text.
    EXPECT_FALSE(InfoTextView().enabled());
    EXPECT_TRUE(Find("LevelInfoText").activeInHierarchy()) << "the object stays, so its animation goes on";
    // Five frames of one second would take the count from 1 s well past the fade-out if it went on
    // behind the window.
    ASSERT_TRUE(Frames(5));  // the game clock stands still
    EXPECT_EQ(InfoTextState(), "FX_Fade_In");

    app->world().Destroy(window);
    ASSERT_TRUE(Frames(1));  // the window goes at the end of this frame, which is still frozen
    EXPECT_TRUE(InfoTextView().enabled());
    ASSERT_TRUE(Frames(2));  // counted: 2 s, 3 s
    EXPECT_EQ(InfoTextState(), "FX_Fade_In");
    // The fourth counted frame: one before the window opened, two after it closed, and this one.
    // The six frames run with the window there add nothing.
    ASSERT_TRUE(Frames(1));
    EXPECT_EQ(InfoTextState(), "FX_Fade_Out");
}

TEST_F(LocaOnTestLevel, ATextViewWithoutAnAuthoredIdWaitsForOne) {
    ASSERT_TRUE(Start());
    engine::SceneObject& sign = Inactive("Sign");
    sign.AddComponent<engine::Text>()->SetText("as authored");
    LocaBehaviour* loca = sign.AddComponent<LocaBehaviour>();
    sign.SetActive(true);
    ASSERT_TRUE(Frames(2));
    EXPECT_EQ(sign.GetComponent<engine::Text>()->text(), "as authored");

    // Setting an id changes the text at once, without a frame. An id that the tables lack shows a
    // message naming it, so neither the old text nor an empty one remains.
    loca->SetLocaId("loc_test_button");
    EXPECT_EQ(sign.GetComponent<engine::Text>()->text(), Shipped("SK", "static_loca", "loc_test_button"));
    loca->SetLocaId("loc_nothing");
    EXPECT_EQ(sign.GetComponent<engine::Text>()->text(), "Invalid locaId provided loc_nothing");
}

TEST_F(LocaOnTestLevel, TheLoadScreenTextFollowsTheSavedLevel) {
    ASSERT_TRUE(Start());
    // The text id is "loc_", the level id with its first character replaced by "l", then
    // "_info_text": Lvl_998B gives loc_lvl_998B_info_text.
    const std::pair<const char*, std::string> cases[] = {
        {"Lvl_999A", InfoText("SK")},
        {"lvl_999A", InfoText("SK")},  // only the first character is replaced
        {"Lvl_998B", "Invalid locaId provided loc_lvl_998B_info_text"},  // no such text
    };
    for (const auto& [savedLevel, shown] : cases) {
        std::string error;
        // Written before the view exists, because the view takes its text when it is activated,
        // and the check follows with no frame between.
        ASSERT_TRUE(app::WriteProfileField(app->world(), "SavedLevelId", savedLevel, error)) << error;
        engine::SceneObject& view = Inactive("SavedLevelText");
        view.AddComponent<engine::Text>();
        view.AddComponent<LocaBehaviour>();
        view.AddComponent<LevelInfoPureTextBehaviour>();
        view.SetActive(true);
        EXPECT_EQ(view.GetComponent<engine::Text>()->text(), shown) << savedLevel;
        app->world().Destroy(&view);
        // Destroyed objects go at the end of a frame, so this one lets the old view leave before
        // the next case creates another of the same name.
        ASSERT_TRUE(Frames(1));
    }
    // Neither a missing level id nor an empty one gives a text id; an empty one has no first
    // character to replace.
    EXPECT_EQ(LevelInfoPureTextBehaviour::InfoTextIdOf(std::nullopt), std::nullopt);
    EXPECT_EQ(LevelInfoPureTextBehaviour::InfoTextIdOf(std::string()), std::nullopt);
}

TEST_F(LocaOnTestLevel, ALanguagePictureIsChosenWhenCreatedAndKeptAfterAChange) {
    ASSERT_TRUE(Start());
    std::vector<engine::AssetRef<engine::Sprite>> pictures;
    // The order matters: a picture is chosen by its language's place in the behaviour's list,
    // Slovak 0, Czech 1, English 2.
    for (const char* name : {"sk", "cz", "en"}) {
        pictures.emplace_back(engine::MakeSprite(name, 1, 1, {255, 255, 255, 255}), name);
    }
    // Builds a flag with the first `count` pictures, at most three. They are assigned before
    // activation, since the choice is made on creation.
    auto makeFlag = [&](size_t count) -> engine::Image* {
        engine::SceneObject& flag = Inactive("Flag");
        engine::Image* image = flag.AddComponent<engine::Image>();
        flag.AddComponent<LanguageSpriteBehaviour>()->sprites.assign(pictures.begin(),
                                                                     pictures.begin() + count);
        flag.SetActive(true);
        return image;
    };
    AppContext::LanguageManager->SetLanguage(Language::English);
    engine::Image* first = makeFlag(3);
    EXPECT_EQ(first->sprite(), pictures[2]);
    AppContext::LanguageManager->SetLanguage(Language::Czech);
    EXPECT_EQ(first->sprite(), pictures[2]) << "shown once, when created";
    EXPECT_EQ(makeFlag(3)->sprite(), pictures[1]);

    engine::Log::ClearRecord();
    // Czech is still chosen and needs index 1, but a list of one picture has only index 0. The
    // image stays without a sprite and an error is logged.
    EXPECT_FALSE(makeFlag(1)->sprite()) << "too few pictures: nothing is shown";
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "LanguageSpriteBehaviour.OnCreate(): "));
    // The default list of languages must keep this order, because the pictures are matched to it
    // by position.
    EXPECT_EQ(LanguageSpriteBehaviour().languages, (std::vector<std::string>{"Slovak", "Czech", "English"}));
}
