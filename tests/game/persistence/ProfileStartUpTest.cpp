// The real game, headless, started twice on one data folder: what the first run found and saved
// is what the second run starts with.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "app/GameApp.h"
#include "app/ScriptProfile.h"
#include "engine/base/Log.h"
#include "game/persistence/GameManager.h"
#include "tests/support/FileAccessChecks.h"
#include "tests/support/ReferenceFiles.h"

namespace yandrel {
namespace {

namespace fs = std::filesystem;

class ProfileStartUp : public ::testing::Test {
protected:
    // Boots the game on the data folder and runs its first frame, in which the profile is read.
    std::unique_ptr<app::GameApp> Start() {
        app::CommandLine options;
        options.dataDir = dir_.Path().string();
        options.headless = true;
        options.seed = 1;
        options.logLevel = engine::LogLevel::Error;
        auto game = std::make_unique<app::GameApp>(options);
        EXPECT_TRUE(game->Boot(app::MakeHeadlessPlatform(options)));
        EXPECT_TRUE(game->Frame());
        return game;
    }
    static const PlayerProfileModel* ProfileOf(app::GameApp& game) {
        const GameManager* manager = game.world().FindFirst<GameManager>(true);
        return manager ? manager->PlayerProfile() : nullptr;
    }
    std::string FullPath() const { return dir_ / "profile.DATA"; }

    test::TempDir dir_;
};

// An unreadable profile must not make every later start a first start: it is kept aside and
// the first save makes a profile file the next start can read.
TEST_F(ProfileStartUp, AnUnreadableProfileIsKeptAsideAndTheNextStartReadsTheNewSave) {
    const std::vector<uint8_t> old = test::ReadBytes(test::ReferenceDir() / "05_save_3.DATA");
    test::WriteBytes(FullPath(), old);
    ASSERT_EQ(::chmod(FullPath().c_str(), 0), 0);
    test::FileAccessChecks asAPlayer;
    ASSERT_TRUE(asAPlayer.Active());
    {
        std::unique_ptr<app::GameApp> game = Start();
        ASSERT_NE(ProfileOf(*game), nullptr);
        EXPECT_EQ(*ProfileOf(*game), PlayerProfileModel{});
        std::string error;
        ASSERT_TRUE(app::WriteProfileField(game->world(), "ChosenLanguage", "Czech", error)) << error;
        game->Shutdown();
    }
    {
        std::unique_ptr<app::GameApp> game = Start();
        ASSERT_NE(ProfileOf(*game), nullptr);
        EXPECT_EQ(ProfileOf(*game)->ChosenLanguage, Language::Czech);
        game->Shutdown();
    }
    int kept = 0;
    for (const auto& entry : fs::directory_iterator(dir_.Path())) {
        if (entry.path().filename().string().rfind("profile.DATA.corrupt-", 0) != 0) continue;
        ++kept;
        ::chmod(entry.path().c_str(), 0600);
        EXPECT_EQ(test::ReadBytes(entry.path()), old);
    }
    EXPECT_EQ(kept, 1);
}

}  // namespace
}  // namespace yandrel
