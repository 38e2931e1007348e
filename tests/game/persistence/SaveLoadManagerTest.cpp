#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "engine/base/Log.h"
#include "engine/services/PersistentDataFolder.h"
#include "game/persistence/LoadManager.h"
#include "game/persistence/PlayerProfileModel.h"
#include "game/persistence/ProfileSerializer.h"
#include "game/persistence/SaveManager.h"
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
    void TearDown() override { engine::PersistentDataFolder::ClearPath(); }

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

    test::TempDir dir_;
    SaveManager saver_;
    LoadManager loader_;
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

TEST_F(SaveLoad, AnotherObjectIsNothingWithoutALogLine) {
    // A sound stream holding a lone string.
    const std::vector<uint8_t> stream = {0x00, 0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF,
                                         0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x06,
                                         0x01, 0x00, 0x00, 0x00, 0x02, 'h',  'i',  0x0B};
    WriteBytes(FullPath(), stream);
    EXPECT_EQ(loader_.LoadObject("profile.DATA"), nullptr);
    EXPECT_TRUE(Log::Lines().empty());
    EXPECT_EQ(ReadBytes(FullPath()), stream);  // left alone; the next save replaces it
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
