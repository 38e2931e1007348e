// The save code window of the real game, headless: a code copied on one data folder and
// entered on a fresh one continues the same level there; a damaged code first says so and
// changes nothing.
#include "game/frontend/SaveCodeWindowBehaviour.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/GameApp.h"
#include "engine/app/Application.h"
#include "engine/files/AtomicFile.h"
#include "engine/input/Input.h"
#include "engine/object/SceneObject.h"
#include "engine/object/World.h"
#include "engine/ui/Graphic.h"
#include "game/core/Constants.h"
#include "game/persistence/GameManager.h"
#include "game/persistence/PlayerProfileModel.h"
#include "game/persistence/ProfileSerializer.h"
#include "game/persistence/SaveCode.h"
#include "tests/support/HeadlessGame.h"

namespace yandrel {
namespace {

namespace fs = std::filesystem;

class SaveCodeWindowTest : public test::HeadlessGameTest {
protected:
    // A player who said yes and chose English, with a saved game when `level` is given.
    static void WriteProfile(const fs::path& folder, const char* level, std::vector<std::string> accepted) {
        PlayerProfileModel profile;
        profile.HasAcceptedGdpr = true;
        profile.HasChosenLanguage = true;
        profile.ChosenLanguage = Language::English;
        if (level) {
            profile.SavedLevelId = level;
            profile.AcceptedDecisionsId = StringListData::CopyOf(accepted);
        }
        fs::create_directories(folder);
        ASSERT_TRUE(engine::AtomicFile::Write((folder / Constants::PLAYER_PROFILE_FILENAME).string(),
                                              ProfileSerializer::Write(profile))
                        .ok);
    }
    // The main menu, the settings screen, the save code window.
    SaveCodeWindowBehaviour* OpenWindow() {
        EXPECT_TRUE(Boot());
        EXPECT_TRUE(Frames(3));
        EXPECT_TRUE(TapUi("SettingsButton"));
        EXPECT_TRUE(Frames(2));
        EXPECT_EQ(world().activeScene()->name(), "Settings");
        EXPECT_TRUE(TapUi("SaveCodeButton"));
        EXPECT_TRUE(Frames(2));
        return FindOne<SaveCodeWindowBehaviour>("SaveCodeWindow(Clone)");
    }
    // Opens the field, types `text` into it as the system's text input brings it, and
    // presses Enter.
    void Type(const std::string& text) {
        engine::Platform* platform = engine::Application::platform();
        if (!platform->TextEntryActive()) {
            ASSERT_TRUE(TapUi("Window/Field"));
            ASSERT_TRUE(Frames(1));
        }
        ASSERT_TRUE(platform->TextEntryActive());
        platform->TypeText(text);
        ASSERT_TRUE(Frames(1));
        engine::Input::QueueKey(engine::Key::Return, true);
        ASSERT_TRUE(Frames(1));
        engine::Input::QueueKey(engine::Key::Return, false);
        ASSERT_TRUE(Frames(1));
    }
    const PlayerProfileModel* Live() {
        const GameManager* game = world().FindFirst<GameManager>(true);
        return game ? game->PlayerProfile() : nullptr;
    }
};

TEST_F(SaveCodeWindowTest, ACodeCopiedInOneFolderContinuesTheSameLevelInAFreshOne) {
    WriteProfile(dataDir, "Lvl_002A", {"dec_000"});
    SaveCodeWindowBehaviour* window = OpenWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_FALSE(window->Code().empty());
    std::string shown = FindOne<engine::Text>("Window/CodeBox/Code")->text();
    EXPECT_NE(shown.find(' '), std::string::npos) << "shown in groups: " << shown;
    std::erase(shown, ' ');
    EXPECT_EQ(shown, window->Code());
    EXPECT_FALSE(FindOne("Window/StorageNote")->activeSelf()) << "only a browser that may clear its storage says so";
    ASSERT_TRUE(TapUi("Window/CopyButton"));
    ASSERT_TRUE(Frames(1));
    EXPECT_EQ(window->MessageId(), SaveCodeWindowBehaviour::COPIED_LOCA_ID);
    const std::string code = engine::Application::platform()->ClipboardText();
    EXPECT_EQ(code, window->Code());
    app->Shutdown();
    app.reset();

    // Another copy of the game, which has only been told yes and English.
    dataDir = root / "fresh";
    options.dataDir = dataDir.string();
    WriteProfile(dataDir, nullptr, {});
    window = OpenWindow();
    ASSERT_NE(window, nullptr);
    const std::string profileFile = (dataDir / Constants::PLAYER_PROFILE_FILENAME).string();
    const std::vector<uint8_t> before = engine::AtomicFile::Read(profileFile, 1 << 20).bytes;
    std::string damaged = code;
    damaged[damaged.size() / 2] = damaged[damaged.size() / 2] == 'x' ? 'y' : 'x';
    Type(damaged);
    EXPECT_EQ(window->MessageId(), SaveCode::DAMAGED_LOCA_ID);
    EXPECT_EQ(engine::AtomicFile::Read(profileFile, 1 << 20).bytes, before);
    EXPECT_FALSE(Live()->SavedLevelId.has_value());

    // The field still holds the damaged code: Backspace clears it one character at a time.
    ASSERT_TRUE(TapUi("Window/Field"));
    ASSERT_TRUE(Frames(1));
    for (size_t i = 0; i < damaged.size(); ++i) {
        engine::Input::QueueKey(engine::Key::Backspace, true);
        ASSERT_TRUE(Frames(1));
        engine::Input::QueueKey(engine::Key::Backspace, false);
        ASSERT_TRUE(Frames(1));
    }
    EXPECT_EQ(window->EnteredText(), "");
    // A paste brings the spaces and the line break a message put around it.
    Type(" " + code.substr(0, code.size() / 2) + "\n" + code.substr(code.size() / 2) + " ");
    EXPECT_EQ(window->MessageId(), SaveCode::APPLIED_LOCA_ID);
    ASSERT_NE(Live(), nullptr);
    EXPECT_EQ(Live()->SavedLevelId, std::optional<std::string>("Lvl_002A"));
    EXPECT_TRUE(Live()->HasAcceptedGdpr) << "the copy's own consent stays";

    ASSERT_TRUE(TapUi("Window/CloseButton"));
    ASSERT_TRUE(Frames(2));
    ASSERT_TRUE(TapUi("BackButton"));
    ASSERT_TRUE(Frames(2));
    ASSERT_TRUE(TapUi("ContinueButton"));
    ASSERT_TRUE(Frames(2));
    ASSERT_EQ(world().activeScene()->name(), "Load");
    ASSERT_TRUE(TapUi("Panel/Picture/LoadButton"));
    ASSERT_TRUE(Frames(3));
    EXPECT_EQ(world().activeScene()->name(), "Ingame");
    EXPECT_TRUE(FindOne("Ingame/Lvl_002A/Player")->activeInHierarchy());
}

}  // namespace
}  // namespace yandrel
