/*
 * Checks where the folder for saved data lies and that asking for it creates it. The default path
 * is worked out from environment variables, and a path that was set takes its place until it is
 * cleared. Both the path and the environment belong to the whole process, so the tests put back
 * what they change.
 */
#include "engine/app/PersistentDataFolder.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <optional>

#include "tests/support/ReferenceFiles.h"

namespace engine {
namespace {

// Sets or unsets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The old value is copied because setenv may invalidate the pointer from getenv. If the
        // variable was unset, old_ stays without a value and the destructor unsets it again.
        if (const char* old = getenv(name)) old_ = old;
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    ~ScopedEnv() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

private:
    // The pointer is kept, not the text, so the name must outlive this object; string literals do.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(PersistentDataFolder, DefaultsToTheUsersDataFolder) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* expected;
    };
    const Case cases[] = {
        {"/data/xdg", "/home/p", "/data/xdg/yandrel"},
        {"/data/xdg/", "/home/p", "/data/xdg/yandrel"},
        {nullptr, "/home/p", "/home/p/.local/share/yandrel"},
        {"", "/home/p", "/home/p/.local/share/yandrel"},
        {"relative/xdg", "/home/p", "/home/p/.local/share/yandrel"},  // not absolute: ignored
    };
    for (const Case& c : cases) {
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(PersistentDataFolder::DefaultPath(), c.expected) << (c.xdg ? c.xdg : "(unset)");
    }
}

TEST(PersistentDataFolder, CreatesTheFolderOnFirstUse) {
    yandrel::test::TempDir dir;
    // The temporary string lives until the constructor returns, which is long enough: setenv
    // copies the value.
    ScopedEnv xdg("XDG_DATA_HOME", (dir.Path() / "share").c_str());
    // A path set earlier would win over the environment.
    PersistentDataFolder::ClearPath();
    EXPECT_EQ(PersistentDataFolder::Path(), (dir.Path() / "share/yandrel").string());
    EXPECT_TRUE(std::filesystem::is_directory(dir.Path() / "share/yandrel"));

    PersistentDataFolder::SetPath(dir / "from-command-line/");
    EXPECT_EQ(PersistentDataFolder::Path(), dir / "from-command-line");
    EXPECT_TRUE(std::filesystem::is_directory(dir.Path() / "from-command-line"));
    PersistentDataFolder::ClearPath();
}

}  // namespace
}  // namespace engine

TEST(PersistentDataFolderRemoved, IsMadeAgainOnTheNextUse) {
    // The process id keeps test runs at the same time out of each other's folder.
    const auto dir = std::filesystem::temp_directory_path() / ("yandrel-removed-" + std::to_string(::getpid()));
    engine::PersistentDataFolder::SetPath(dir.string());
    EXPECT_TRUE(std::filesystem::is_directory(engine::PersistentDataFolder::Path()));
    std::filesystem::remove_all(dir);
    // Path has to look at the disk again here; remembering that the folder was made once would
    // fail.
    EXPECT_TRUE(std::filesystem::is_directory(engine::PersistentDataFolder::Path()));
    std::filesystem::remove_all(dir);
    engine::PersistentDataFolder::ClearPath();
}
