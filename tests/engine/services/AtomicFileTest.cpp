/*
 * Exercises writing, capped reading and moving aside of single files against real files in a fresh
 * temporary folder for each test. The checks compare file contents and the folder's whole listing,
 * so a changed old file or a leftover temporary file fails a test just as a wrong return value
 * does. Failures are expected as returned values whose error text names the path and, for writes,
 * the system's cause.
 */
#include "engine/services/AtomicFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "tests/support/FileSizeLimit.h"
#include "tests/support/ReferenceFiles.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using yandrel::test::ReadBytes;
using yandrel::test::TempDir;
using yandrel::test::WriteBytes;

// Sorted because a directory iterator gives entries in no fixed order. Every entry counts, so a
// stray temporary file shows up as an extra name in the comparison.
std::vector<std::string> Listing(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Old and new content differ in both length and byte value, so a truncated, mixed or unreplaced
// file cannot compare equal to the expected one.
const std::vector<uint8_t> kOld(100, 0x11);
const std::vector<uint8_t> kNew(5000, 0x22);

TEST(AtomicFile, ReplacesTheFileAndLeavesNoTemporaryFile) {
    TempDir dir;
    const std::string path = dir / "profile.DATA";
    ASSERT_TRUE(AtomicFile::Write(path, kOld).ok);
    const AtomicFile::Status status = AtomicFile::Write(path, kNew);
    ASSERT_TRUE(status.ok) << status.error;
    EXPECT_EQ(ReadBytes(path), kNew);
    EXPECT_EQ(Listing(dir.Path()), std::vector<std::string>{"profile.DATA"});
}

TEST(AtomicFile, AFailedWriteLeavesTheOldFileAsItWas) {
    TempDir dir;
    const std::string path = dir / "profile.DATA";
    WriteBytes(path, kOld);
    AtomicFile::Status status;
    {
        // The limit of 1000 lies between the two sizes: the 100 old bytes fit and the 5000 new
        // ones do not. The inner scope lifts it again before the results are checked.
        yandrel::test::FileSizeLimit diskFull(1000);  // the new content is 5000 bytes
        status = AtomicFile::Write(path, kNew);
    }
    ASSERT_FALSE(status.ok);
    EXPECT_NE(status.error.find(path), std::string::npos) << status.error;
    EXPECT_NE(status.error.find(std::strerror(EFBIG)), std::string::npos) << status.error;
    EXPECT_EQ(ReadBytes(path), kOld);
    EXPECT_EQ(Listing(dir.Path()), std::vector<std::string>{"profile.DATA"});
}

TEST(AtomicFile, ReportsPathAndCauseWhenTheTargetCannotBeReplaced) {
    TempDir dir;
    fs::create_directory(dir.Path() / "taken");
    struct Case {
        std::string path;
        int cause;
    };
    const Case cases[] = {
        {dir / "missing/profile.DATA", ENOENT},  // no such folder
        {dir / "taken", EISDIR},                 // a folder stands at the target
    };
    for (const Case& c : cases) {
        const AtomicFile::Status status = AtomicFile::Write(c.path, kNew);
        ASSERT_FALSE(status.ok) << c.path;
        EXPECT_NE(status.error.find(c.path), std::string::npos) << status.error;
        EXPECT_NE(status.error.find(std::strerror(c.cause)), std::string::npos) << status.error;
    }
    // Neither failed write may leave anything behind: the missing folder is not created, and no
    // temporary file stays beside the target or inside it.
    EXPECT_EQ(Listing(dir.Path()), std::vector<std::string>{"taken"});
    EXPECT_TRUE(fs::is_empty(dir.Path() / "taken"));
}

TEST(AtomicFile, ReadsWholeFilesUpToTheCap) {
    TempDir dir;
    WriteBytes(dir / "small", kOld);
    WriteBytes(dir / "empty", {});
    fs::create_directory(dir.Path() / "folder");

    // The cap is inclusive: 100 bytes read with a cap of 100 succeed, while a cap of 99 below
    // gives TooLarge and no bytes at all rather than the first 99.
    const auto small = AtomicFile::Read(dir / "small", kOld.size());
    ASSERT_TRUE(small.Ok()) << small.error;
    EXPECT_EQ(small.bytes, kOld);
    const auto empty = AtomicFile::Read(dir / "empty", 10);
    ASSERT_TRUE(empty.Ok());
    EXPECT_TRUE(empty.bytes.empty());

    const auto tooLarge = AtomicFile::Read(dir / "small", kOld.size() - 1);
    EXPECT_EQ(tooLarge.outcome, AtomicFile::ReadResult::Outcome::TooLarge);
    EXPECT_TRUE(tooLarge.bytes.empty());
    EXPECT_NE(tooLarge.error.find(dir / "small"), std::string::npos);

    EXPECT_EQ(AtomicFile::Read(dir / "none", 10).outcome, AtomicFile::ReadResult::Outcome::NotFound);
    // Here the parent of the path is a regular file, a different system error from a missing name,
    // yet callers get the same NotFound.
    EXPECT_EQ(AtomicFile::Read(dir / "small/below", 10).outcome, AtomicFile::ReadResult::Outcome::NotFound);
    const auto folder = AtomicFile::Read(dir / "folder", 10);
    EXPECT_EQ(folder.outcome, AtomicFile::ReadResult::Outcome::Failed);
    EXPECT_NE(folder.error.find("not a regular file"), std::string::npos) << folder.error;
}

TEST(AtomicFile, MoveAsideNeverReplacesAnExistingFile) {
    TempDir dir;
    const std::string path = dir / "profile.DATA";
    const std::time_t when = 1700000000;  // 2023-11-14 22:13:20 UTC
    const std::string first = path + ".corrupt-20231114-221320";
    WriteBytes(first, kOld);  // taken by an earlier move in the same second
    WriteBytes(path, kNew);

    // The plain name for this second is taken, so the move has to go on to the suffix -2 and leave
    // the earlier file's bytes alone.
    const AtomicFile::MoveResult moved = AtomicFile::MoveAside(path, when);
    ASSERT_TRUE(moved.ok) << moved.error;
    EXPECT_EQ(moved.movedTo, first + "-2");
    EXPECT_EQ(ReadBytes(moved.movedTo), kNew);
    EXPECT_EQ(ReadBytes(first), kOld);
    EXPECT_FALSE(fs::exists(path));

    // The first move emptied the path, so the same call now has nothing to move and must report
    // that.
    const AtomicFile::MoveResult missing = AtomicFile::MoveAside(path, when);
    EXPECT_FALSE(missing.ok);
    EXPECT_NE(missing.error.find(path), std::string::npos);
}

}  // namespace
}  // namespace engine
