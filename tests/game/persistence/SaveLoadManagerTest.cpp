#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "engine/app/PersistentDataFolder.h"
#include "engine/base/Log.h"
#include "engine/files/PersistentWrites.h"
#include "game/persistence/LoadManager.h"
#include "game/persistence/PlayerProfileModel.h"
#include "game/persistence/ProfileSerializer.h"
#include "game/persistence/ProtectedFiles.h"
#include "game/persistence/SaveManager.h"
#include "tests/support/FileAccessChecks.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/ReferenceFiles.h"

namespace yandrel {
namespace {

namespace fs = std::filesystem;
using engine::Log;
using engine::LogLevel;
using test::ReadBytes;
using test::WriteBytes;

class SaveLoad : public ::testing::Test {
protected:
    void SetUp() override {
        engine::PersistentDataFolder::SetPath(dir_.Path().string());
        Log::ClearRecord();
    }
    void TearDown() override {
        engine::PersistentDataFolder::ClearPath();
        engine::PersistentWrites::SetListener(nullptr);
    }

    std::string FullPath() const { return dir_ / "profile.DATA"; }
    std::vector<std::string> Listing() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_.Path()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    static PlayerProfileModel SavedGame() {
        PlayerProfileModel profile;
        profile.HasAcceptedGdpr = true;
        profile.HasChosenLanguage = true;
        profile.ChosenLanguage = Language::English;
        profile.SavedLevelId = "Lvl_006F";
        profile.AcceptedDecisionsId =
            StringListData::CopyOf(std::vector<std::string>{"dec_100", "dec_101", "dec_102"});
        return profile;
    }

    // The profile.DATA.corrupt-* files in the folder.
    std::vector<fs::path> KeptAside() const {
        std::vector<fs::path> kept;
        for (const auto& entry : fs::directory_iterator(dir_.Path())) {
            if (entry.path().filename().string().rfind("profile.DATA.corrupt-", 0) == 0)
                kept.push_back(entry.path());
        }
        return kept;
    }
    static mode_t ModeOf(const std::string& path) {
        struct stat info {};
        EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
        return info.st_mode & 07777;
    }
    static mode_t OrdinaryMode() {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        return 0644 & ~mask;
    }

    test::TempDir dir_;
    // Shared as in SaveFileManager: what the loader had to leave in place, the saver leaves alone.
    std::shared_ptr<ProtectedFiles> protected_ = std::make_shared<ProtectedFiles>();
    SaveManager saver_{protected_};
    LoadManager loader_{protected_};
};

TEST_F(SaveLoad, SavedProfileLoadsBackAndMatchesTheReferenceFile) {
    ASSERT_TRUE(saver_.SaveObject(SavedGame(), "profile.DATA"));
    EXPECT_EQ(ReadBytes(FullPath()), ReadBytes(test::ReferenceDir() / "12_copy_ctor_3.DATA"));

    const std::unique_ptr<ISaveable> loaded = loader_.LoadObject("profile.DATA");
    const auto* profile = dynamic_cast<const PlayerProfileModel*>(loaded.get());
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(*profile, SavedGame());
    EXPECT_TRUE(Log::Lines().empty());
}

TEST_F(SaveLoad, EachSaveReplacesTheWholeFile) {
    ASSERT_TRUE(saver_.SaveObject(SavedGame(), "profile.DATA"));
    PlayerProfileModel second;
    second.HasChosenLanguage = true;
    ASSERT_TRUE(saver_.SaveObject(second, "profile.DATA"));
    EXPECT_EQ(ReadBytes(FullPath()), ProfileSerializer::Write(second));
    EXPECT_EQ(Listing(), std::vector<std::string>{"profile.DATA"});
}

TEST_F(SaveLoad, MissingFileWarnsWithTheFullPath) {
    EXPECT_EQ(loader_.LoadObject("profile.DATA"), nullptr);
    ASSERT_EQ(Log::Lines().size(), 1u);
    EXPECT_EQ(Log::Lines()[0].level, LogLevel::Warning);
    EXPECT_EQ(Log::Lines()[0].text,
              "LoadManager.LoadObject(): File at path " + FullPath() + " was not found, returning 'null'!");
}

// Another object is not ours to load, so the game starts fresh; but it may be the player's
// profile with one damaged byte in a name, so it is kept for them rather than overwritten.
TEST_F(SaveLoad, AnotherObjectIsMovedAsideWithOneWarning) {
    std::vector<uint8_t> renamed = ReadBytes(test::ReferenceDir() / "05_save_3.DATA");
    const auto name = std::search(renamed.begin(), renamed.end(), std::begin("PlayerProfileModel"),
                                  std::end("PlayerProfileModel") - 1);
    ASSERT_NE(name, renamed.end());
    *name = 'Q';  // "Yandrel.QlayerProfileModel": still a sound stream
    const std::vector<std::vector<uint8_t>> others = {
        renamed,
        // A sound stream holding a lone string.
        {0x00, 0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x00, 0x00, 0x00,
         0x00, 0x00, 0x00, 0x00, 0x06, 0x01, 0x00, 0x00, 0x00, 0x02, 'h',  'i',  0x0B},
    };
    for (const std::vector<uint8_t>& stream : others) {
        SCOPED_TRACE(stream.size());
        for (const fs::path& kept : KeptAside()) fs::remove(kept);
        WriteBytes(FullPath(), stream);
        Log::ClearRecord();

        EXPECT_EQ(loader_.LoadObject("profile.DATA"), nullptr);

        const std::vector<fs::path> kept = KeptAside();
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(ReadBytes(kept[0]), stream);
        EXPECT_FALSE(fs::exists(FullPath()));
        ASSERT_EQ(Log::Lines().size(), 1u);
        EXPECT_EQ(Log::Lines()[0].level, LogLevel::Warning);
        EXPECT_EQ(Log::Lines()[0].text.rfind("LoadManager.LoadObject(): ", 0), 0u);
        EXPECT_NE(Log::Lines()[0].text.find(FullPath() + " "), std::string::npos) << Log::Lines()[0].text;
        EXPECT_NE(Log::Lines()[0].text.find(kept[0].string()), std::string::npos) << Log::Lines()[0].text;

        ASSERT_TRUE(saver_.SaveObject(SavedGame(), "profile.DATA"));
        EXPECT_EQ(ReadBytes(kept[0]), stream);
    }
}

// Unreadable for this user is not the same as absent: the file is kept beside (as it is, mode
// and all) and the new profile file can be read at the next start.
TEST_F(SaveLoad, UnreadableFileIsMovedAsideAndTheNextSaveMakesAnOrdinaryFile) {
    const std::vector<uint8_t> saved = ReadBytes(test::ReferenceDir() / "05_save_3.DATA");
    WriteBytes(FullPath(), saved);
    ASSERT_EQ(::chmod(FullPath().c_str(), 0), 0);
    {
        test::FileAccessChecks asAPlayer;
        ASSERT_TRUE(asAPlayer.Active());
        EXPECT_EQ(loader_.LoadObject("profile.DATA"), nullptr);
        ASSERT_TRUE(saver_.SaveObject(SavedGame(), "profile.DATA"));
        EXPECT_NE(dynamic_cast<PlayerProfileModel*>(loader_.LoadObject("profile.DATA").get()), nullptr);
    }
    const std::vector<fs::path> kept = KeptAside();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(ReadBytes(kept[0]), saved);
    EXPECT_EQ(ModeOf(kept[0].string()), 0u);
    EXPECT_EQ(ModeOf(FullPath()), OrdinaryMode());
    ASSERT_EQ(Log::Count(LogLevel::Error), 1);
    EXPECT_EQ(Log::Lines()[0].text.rfind("LoadManager.LoadObject(): ", 0), 0u);
    EXPECT_NE(Log::Lines()[0].text.find(FullPath() + " "), std::string::npos) << Log::Lines()[0].text;
    EXPECT_NE(Log::Lines()[0].text.find(kept[0].string()), std::string::npos) << Log::Lines()[0].text;
    EXPECT_NE(Log::Lines()[0].text.find(std::strerror(EACCES)), std::string::npos) << Log::Lines()[0].text;
}

// When the file can be neither read nor moved, any save would destroy it: the game plays on
// without saving, says so once, and the file is as it was.
TEST_F(SaveLoad, AFileThatCanBeNeitherReadNorMovedIsNeverSavedOver) {
    const std::vector<uint8_t> saved = ReadBytes(test::ReferenceDir() / "05_save_3.DATA");
    WriteBytes(FullPath(), saved);
    ASSERT_EQ(::chmod(FullPath().c_str(), 0), 0);
    {
        test::FileAccessChecks asAPlayer;
        ASSERT_TRUE(asAPlayer.Active());
        ASSERT_EQ(::chmod(dir_.Path().c_str(), 0500), 0);  // no new names in the folder
        EXPECT_EQ(loader_.LoadObject("profile.DATA"), nullptr);
        ASSERT_EQ(::chmod(dir_.Path().c_str(), 0700), 0);  // a save could replace the file now
        EXPECT_FALSE(saver_.SaveObject(SavedGame(), "profile.DATA"));
        EXPECT_FALSE(saver_.SaveObject(PlayerProfileModel{}, "profile.DATA"));
    }
    EXPECT_EQ(ReadBytes(FullPath()), saved);
    EXPECT_EQ(ModeOf(FullPath()), 0u);
    EXPECT_EQ(Listing(), std::vector<std::string>{"profile.DATA"});
    ASSERT_EQ(Log::Lines().size(), 1u);
    EXPECT_EQ(Log::Lines()[0].level, LogLevel::Error);
    EXPECT_EQ(Log::Lines()[0].text.rfind("LoadManager.LoadObject(): ", 0), 0u);
    EXPECT_NE(Log::Lines()[0].text.find(FullPath()), std::string::npos) << Log::Lines()[0].text;
    EXPECT_NE(Log::Lines()[0].text.find("will not save"), std::string::npos) << Log::Lines()[0].text;
}

// Running out of file descriptors says nothing about the file, which may be a good profile:
// it stays where it is, and this run does not save over it.
TEST_F(SaveLoad, AFileThatCouldNotBeOpenedForWantOfResourcesStaysAndIsNotSavedOver) {
#ifdef YANDREL_SANITIZER_BUILD
    // UndefinedBehaviorSanitizer's type check opens a pipe of its own to read a vtable; with
    // every descriptor used up it reports the standard library's error category as broken.
    GTEST_SKIP() << "needs every file descriptor, which the sanitizer's checks need too";
#endif
    const std::vector<uint8_t> saved = ReadBytes(test::ReferenceDir() / "05_save_3.DATA");
    WriteBytes(FullPath(), saved);
    {
        // The lowest free descriptor becomes the limit, so no file can be opened.
        const int lowestFree = ::dup(0);
        ASSERT_GE(lowestFree, 0);
        ::close(lowestFree);
        rlimit old{};
        ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &old), 0);
        rlimit none = old;
        none.rlim_cur = static_cast<rlim_t>(lowestFree);
        ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &none), 0);
        EXPECT_EQ(loader_.LoadObject("profile.DATA"), nullptr);
        ::setrlimit(RLIMIT_NOFILE, &old);
    }
    EXPECT_FALSE(saver_.SaveObject(SavedGame(), "profile.DATA"));
    EXPECT_EQ(ReadBytes(FullPath()), saved);
    EXPECT_EQ(Listing(), std::vector<std::string>{"profile.DATA"});
    ASSERT_EQ(Log::Count(LogLevel::Error), 1);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, FullPath()));
    EXPECT_TRUE(Log::Contains(LogLevel::Error, std::strerror(EMFILE)));
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "will not save"));
}

TEST_F(SaveLoad, DamagedFileIsMovedAsideAndReportedOnce) {
    const std::vector<uint8_t> reference = ReadBytes(test::ReferenceDir() / "05_save_3.DATA");
    const std::vector<std::vector<uint8_t>> damaged = {
        std::vector<uint8_t>(reference.begin(), reference.begin() + 300),  // cut short
        {'{', '"', 'H', 'a', 's', '"', ':', '1', '}'},                     // another format
        {},                                                                // empty
        std::vector<uint8_t>(LoadManager::MAX_FILE_BYTES + 1, 0),          // far too large
    };
    for (const std::vector<uint8_t>& bytes : damaged) {
        SCOPED_TRACE(bytes.size());
        test::TempDir dir;
        engine::PersistentDataFolder::SetPath(dir.Path().string());
        const std::string path = dir / "profile.DATA";
        WriteBytes(path, bytes);
        Log::ClearRecord();

        EXPECT_EQ(loader_.LoadObject("profile.DATA"), nullptr);

        EXPECT_FALSE(fs::exists(path));
        std::vector<fs::path> kept;
        for (const auto& entry : fs::directory_iterator(dir.Path())) kept.push_back(entry.path());
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(kept[0].filename().string().rfind("profile.DATA.corrupt-", 0), 0u) << kept[0];
        EXPECT_EQ(ReadBytes(kept[0]), bytes);
        ASSERT_EQ(Log::Lines().size(), 1u);
        EXPECT_EQ(Log::Lines()[0].level, LogLevel::Error);
        EXPECT_NE(Log::Lines()[0].text.find(path + " "), std::string::npos) << Log::Lines()[0].text;
        EXPECT_NE(Log::Lines()[0].text.find(kept[0].string()), std::string::npos) << Log::Lines()[0].text;
        EXPECT_EQ(Log::Lines()[0].text.rfind("LoadManager.LoadObject(): ", 0), 0u);

        // The game goes on with a fresh profile; its first save leaves the damaged copy alone.
        ASSERT_TRUE(saver_.SaveObject(PlayerProfileModel{}, "profile.DATA"));
        EXPECT_EQ(ReadBytes(kept[0]), bytes);
    }
}

TEST_F(SaveLoad, InterruptedSaveKeepsThePreviousFile) {
    ASSERT_TRUE(saver_.SaveObject(PlayerProfileModel{}, "profile.DATA"));
    const std::vector<uint8_t> before = ReadBytes(FullPath());
    bool saved = true;
    {
        test::FileSizeLimit diskFull(before.size() + 10);  // the saved game is larger
        saved = saver_.SaveObject(SavedGame(), "profile.DATA");
    }
    EXPECT_FALSE(saved);
    EXPECT_EQ(ReadBytes(FullPath()), before);
    EXPECT_EQ(Listing(), std::vector<std::string>{"profile.DATA"});
    ASSERT_EQ(Log::Count(LogLevel::Error), 1);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "SaveManager.SaveObject(): "));
    EXPECT_TRUE(Log::Contains(LogLevel::Error, FullPath()));
    EXPECT_TRUE(Log::Contains(LogLevel::Error, std::strerror(EFBIG)));
}

TEST_F(SaveLoad, AProfileTooLargeToReadBackIsNotWritten) {
    ASSERT_TRUE(saver_.SaveObject(SavedGame(), "profile.DATA"));
    const std::vector<uint8_t> before = ReadBytes(FullPath());
    PlayerProfileModel huge = SavedGame();
    huge.AcceptedDecisionsId = StringListData::CopyOf(
        std::vector<std::string>(LoadManager::MAX_FILE_BYTES / 1000 + 1, std::string(1000, 'd')));
    Log::ClearRecord();

    EXPECT_FALSE(saver_.SaveObject(huge, "profile.DATA"));

    EXPECT_EQ(ReadBytes(FullPath()), before);
    EXPECT_EQ(Listing(), std::vector<std::string>{"profile.DATA"});
    ASSERT_EQ(Log::Count(LogLevel::Error), 1);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "SaveManager.SaveObject(): "));
    EXPECT_TRUE(Log::Contains(LogLevel::Error, FullPath()));
    EXPECT_TRUE(Log::Contains(LogLevel::Error, std::to_string(LoadManager::MAX_FILE_BYTES)));
}

// A link to a profile kept elsewhere: loading reads the file it points to, and saving keeps
// writing there instead of putting a plain file in the link's place.
TEST_F(SaveLoad, SavesGoThroughALinkedProfileToItsTarget) {
    test::TempDir elsewhere;
    const std::string target = elsewhere / "profile.DATA";
    WriteBytes(target, ReadBytes(test::ReferenceDir() / "05_save_3.DATA"));
    fs::create_symlink(target, FullPath());

    const std::unique_ptr<ISaveable> loaded = loader_.LoadObject("profile.DATA");
    ASSERT_NE(dynamic_cast<PlayerProfileModel*>(loaded.get()), nullptr);
    ASSERT_TRUE(saver_.SaveObject(SavedGame(), "profile.DATA"));

    EXPECT_TRUE(fs::is_symlink(FullPath()));
    EXPECT_EQ(ReadBytes(target), ProfileSerializer::Write(SavedGame()));
    EXPECT_EQ(Listing(), std::vector<std::string>{"profile.DATA"});
    EXPECT_EQ(fs::directory_iterator(elsewhere.Path())->path(), fs::path(target));
    EXPECT_TRUE(Log::Lines().empty());
}

// Temporary files of saves that were cut off are never needed (the profile was replaced
// whole or not at all); the start clears them away and tells browser storage.
TEST_F(SaveLoad, StartRemovesTemporaryFilesOfInterruptedSaves) {
    WriteBytes(dir_ / "profile.DATA.tmp-a1B2c3", {1, 2, 3});
    WriteBytes(dir_ / "profile.DATA.tmp-Zz9yX8", {});
    WriteBytes(dir_ / "other.DATA.tmp-a1B2c3", {4});  // not the profile's
    WriteBytes(dir_ / "profile.DATA.corrupt-20231114-221320", {5});
    std::vector<std::string> reported;
    engine::PersistentWrites::SetListener([&](const std::string& path) { reported.push_back(path); });

    EXPECT_EQ(loader_.LoadObject("profile.DATA"), nullptr);  // the first save never finished

    EXPECT_EQ(Listing(),
              (std::vector<std::string>{"other.DATA.tmp-a1B2c3", "profile.DATA.corrupt-20231114-221320"}));
    std::sort(reported.begin(), reported.end());
    EXPECT_EQ(reported,
              (std::vector<std::string>{dir_ / "profile.DATA.tmp-Zz9yX8", dir_ / "profile.DATA.tmp-a1B2c3"}));
    EXPECT_EQ(Log::Count(LogLevel::Error), 0);
    EXPECT_EQ(Log::Count(LogLevel::Warning), 1);  // the missing file
}

TEST_F(SaveLoad, SaveIntoAFolderThatIsAFileFailsWithoutThrowing) {
    WriteBytes(dir_ / "not-a-folder", {1, 2, 3});
    engine::PersistentDataFolder::SetPath(dir_ / "not-a-folder");
    EXPECT_FALSE(saver_.SaveObject(SavedGame(), "profile.DATA"));
    EXPECT_TRUE(Log::Contains(LogLevel::Error, dir_ / "not-a-folder/profile.DATA"));
    EXPECT_TRUE(Log::Contains(LogLevel::Error, std::strerror(ENOTDIR)));
    EXPECT_EQ(ReadBytes(dir_ / "not-a-folder"), (std::vector<uint8_t>{1, 2, 3}));
}

TEST_F(SaveLoad, AnObjectWithoutSerializerIsNotSaved) {
    struct Other : ISaveable {};
    EXPECT_FALSE(saver_.SaveObject(Other{}, "other.DATA"));
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "SaveManager.SaveObject(): "));
    EXPECT_FALSE(fs::exists(dir_ / "other.DATA"));
}

}  // namespace
}  // namespace yandrel
