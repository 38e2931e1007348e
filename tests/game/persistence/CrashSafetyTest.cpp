// The game killed at random moments while it saves: every next start must find the profile of
// the last finished save or of the one under way, whole, and no temporary file afterwards.
// A forked child runs the game's start and save path (LoadManager, then SaveManager over and
// over) until the parent kills it. The kill moments come from a seed (YANDREL_CRASH_SEED, else a
// fixed one) so that a failing run can be repeated; the kernel's scheduling still varies.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "engine/app/PersistentDataFolder.h"
#include "engine/base/Log.h"
#include "game/persistence/LoadManager.h"
#include "game/persistence/PlayerProfileModel.h"
#include "game/persistence/SaveManager.h"
#include "tests/support/ReferenceFiles.h"

namespace yandrel {
namespace {

namespace fs = std::filesystem;

constexpr int kKills = 100;

// Save number n: its number in the level id, and a list whose length changes with n, so that
// old and new files differ in size as well.
PlayerProfileModel SaveNumber(int n) {
    PlayerProfileModel profile;
    profile.HasChosenLanguage = true;
    profile.ChosenLanguage = static_cast<Language>(n % 3);
    profile.SavedLevelId = "n" + std::to_string(n);
    std::vector<std::string> decisions;
    for (int i = 0; i < n % 9; ++i) decisions.push_back("dec_" + std::to_string(100 + i));
    profile.AcceptedDecisionsId = StringListData::CopyOf(decisions);
    return profile;
}

int NumberOf(const PlayerProfileModel& profile) {
    return std::stoi(profile.SavedLevelId.value_or("n0").substr(1));
}

// The child: the game's start, then one save after the other, each reported when it returned.
[[noreturn]] void SaveUntilKilled(int reports) {
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    auto protectedFiles = std::make_shared<ProtectedFiles>();
    LoadManager loader(protectedFiles);
    SaveManager saver(protectedFiles);
    const std::unique_ptr<ISaveable> loaded = loader.LoadObject("profile.DATA");
    const auto* profile = dynamic_cast<const PlayerProfileModel*>(loaded.get());
    for (int n = profile ? NumberOf(*profile) : 0;;) {
        ++n;
        if (!saver.SaveObject(SaveNumber(n), "profile.DATA")) _exit(3);
        if (::write(reports, &n, sizeof n) != sizeof n) _exit(4);
    }
}

class CrashSafety : public ::testing::Test {
protected:
    void SetUp() override { engine::PersistentDataFolder::SetPath(dir_.Path().string()); }
    void TearDown() override { engine::PersistentDataFolder::ClearPath(); }

    test::TempDir dir_;
};

TEST_F(CrashSafety, KilledSavesLeaveTheOldOrTheNewProfileAndTheNextStartClearsUp) {
    const char* seedText = std::getenv("YANDREL_CRASH_SEED");
    const unsigned seed = seedText ? static_cast<unsigned>(std::strtoul(seedText, nullptr, 10)) : 20240611u;
    SCOPED_TRACE("YANDREL_CRASH_SEED=" + std::to_string(seed));
    std::mt19937 random(seed);
    // From the fork: the child's start, then a few saves.
    std::uniform_int_distribution<int> killAfterMicroseconds(0, 20000);

    int onDisk = 0;  // the number of the save the last start found; 0: none yet
    int saves = 0;
    int killsMidSave = 0;
    int kills = 0;
    while (kills < kKills) {
        SCOPED_TRACE("kill " + std::to_string(kills + 1));
        int reports[2];
        ASSERT_EQ(::pipe(reports), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(reports[0]);
            SaveUntilKilled(reports[1]);
        }
        ::close(reports[1]);
        std::this_thread::sleep_for(std::chrono::microseconds(killAfterMicroseconds(random)));
        ::kill(child, SIGKILL);
        ++kills;
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself with code " << WEXITSTATUS(status);

        int finished = onDisk;
        for (int n = 0; ::read(reports[0], &n, sizeof n) == sizeof n;) {
            finished = n;
            ++saves;
        }
        ::close(reports[0]);
        for (const auto& entry : fs::directory_iterator(dir_.Path())) {
            if (entry.path().filename().string().rfind("profile.DATA.tmp-", 0) == 0) {
                ++killsMidSave;
                break;
            }
        }

        // The next start.
        engine::Log::ClearRecord();
        LoadManager loader;
        const std::unique_ptr<ISaveable> loaded = loader.LoadObject("profile.DATA");
        const auto* profile = dynamic_cast<const PlayerProfileModel*>(loaded.get());
        if (finished == 0 && !profile) {
            // Killed before the very first save was in place: the game starts as on a first start.
            EXPECT_EQ(engine::Log::Count(engine::LogLevel::Error), 0);
        } else {
            ASSERT_NE(profile, nullptr) << "no profile after saves up to " << finished;
            const int found = NumberOf(*profile);
            ASSERT_TRUE(found == finished || found == finished + 1)
                << "found save " << found << " after save " << finished << " had finished";
            EXPECT_EQ(*profile, SaveNumber(found));
            onDisk = found;
        }
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_.Path()))
            names.push_back(entry.path().filename());
        EXPECT_EQ(names, onDisk ? std::vector<std::string>{"profile.DATA"} : std::vector<std::string>{});
        if (HasFailure()) break;
    }
    std::printf("crash safety: %d kills, %d saves finished, %d kills left a temporary file (seed %u)\n",
                kills, saves, killsMidSave, seed);
}

}  // namespace
}  // namespace yandrel
