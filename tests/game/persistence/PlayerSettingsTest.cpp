/*
 * Checks how the player's settings are loaded from a small JSON file and saved back to it, each
 * time in a temporary folder. A missing file gives the defaults, a value out of range is clamped,
 * and keys the game does not know survive a save. A file that cannot be used is renamed with its
 * content intact, and the defaults apply. The tests look at the loaded values and at the folder,
 * where SetAside finds the renamed files.
 */
#include "game/persistence/PlayerSettings.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/base/Log.h"
#include "tests/support/ReferenceFiles.h"

using namespace yandrel;
namespace fs = std::filesystem;

namespace {

void Write(const std::string& path, const std::string& text) {
    test::WriteBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

// The names in the folder besides the settings file itself.
std::vector<std::string> SetAside(const test::TempDir& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir.Path())) {
        const std::string name = entry.path().filename().string();
        if (name != PlayerSettings::FILE_NAME) names.push_back(name);
    }
    return names;
}

}  // namespace

TEST(PlayerSettings, AFreshFolderHasTheDefaultsAndAWriteReadsBackWithUnknownKeysKept) {
    test::TempDir dir;
    PlayerSettings fresh = PlayerSettings::Load(dir.Path().string());
    EXPECT_EQ(fresh.MusicVolume(), 100);
    EXPECT_EQ(fresh.EffectsVolume(), 100);
    EXPECT_FALSE(fs::exists(dir / PlayerSettings::FILE_NAME)) << "reading writes nothing";

    // A newer game's keys, and one of ours out of range.
    Write(dir / PlayerSettings::FILE_NAME,
          R"({"version": 3, "musicVolume": 250, "effectsVolume": 35, "readingFont": "dyslexic", "captions": {"size": 2}})");
    PlayerSettings settings = PlayerSettings::Load(dir.Path().string());
    EXPECT_EQ(settings.MusicVolume(), 100) << "clamped";
    EXPECT_EQ(settings.EffectsVolume(), 35);
    // Below the range this time: -20 must come back as 0 after the save.
    settings.SetMusicVolume(-20);
    settings.SetBool("largeText", true);
    ASSERT_TRUE(settings.Save());

    const PlayerSettings again = PlayerSettings::Load(dir.Path().string());
    EXPECT_EQ(again.MusicVolume(), 0);
    EXPECT_EQ(again.EffectsVolume(), 35);
    EXPECT_TRUE(again.Bool("largeText", false));
    // These searches depend on the layout Save writes, with one space after the colon. The nested
    // "size" shows that whole objects are kept, not only plain values.
    const std::string text = test::ReadText(dir / PlayerSettings::FILE_NAME);
    EXPECT_NE(text.find(R"("readingFont": "dyslexic")"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("size": 2)"), std::string::npos) << text;
    // The file said version 3; saving puts this game's own number in while the unknown keys stay.
    EXPECT_NE(text.find(R"("version": 1)"), std::string::npos) << text;
    EXPECT_TRUE(SetAside(dir).empty());
}

TEST(PlayerSettings, ADamagedFileIsSetAsideWithOneLineAndTheDefaultsHold) {
    // Three of these hold a readable volume of 40, yet 100 is expected: nothing is salvaged from a
    // damaged file.
    const char* damaged[] = {
        "{\"version\": 1, \"musicVolume\": 40",  // cut short
        "[1, 2, 3]",                              // not an object
        "{\"musicVolume\": 40}",                  // no version
        "{\"version\": \"one\", \"musicVolume\": 40}",
    };
    for (const char* text : damaged) {
        SCOPED_TRACE(text);
        test::TempDir dir;
        Write(dir / PlayerSettings::FILE_NAME, text);
        engine::Log::ClearRecord();
        const PlayerSettings settings = PlayerSettings::Load(dir.Path().string());
        EXPECT_EQ(settings.MusicVolume(), 100);
        EXPECT_EQ(engine::Log::Count(engine::LogLevel::Warning), 1);
        EXPECT_FALSE(fs::exists(dir / PlayerSettings::FILE_NAME));
        const std::vector<std::string> aside = SetAside(dir);
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(aside[0].rfind(std::string(PlayerSettings::FILE_NAME) + ".corrupt-", 0), 0u) << aside[0];
        EXPECT_EQ(test::ReadText(dir.Path() / aside[0]), text) << "kept as it was";
    }

    // Larger than a settings file may be: refused by the capped reader, set aside as well.
    test::TempDir dir;
    // Well-formed JSON with a valid version, so its size, over 70 * 1024 = 71680 bytes, is the
    // only reason to refuse it.
    Write(dir / PlayerSettings::FILE_NAME, "{\"version\": 1, \"pad\": \"" + std::string(70 << 10, 'x') + "\"}");
    EXPECT_EQ(PlayerSettings::Load(dir.Path().string()).EffectsVolume(), 100);
    EXPECT_EQ(SetAside(dir).size(), 1u);
}
