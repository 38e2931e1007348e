/*
 * Each case writes, reads or moves real files in its own temporary folder and then looks at the
 * disk itself, not just at the returned status. Writes must put the whole new content in place or
 * leave the old file untouched, so most cases end by listing the folder to catch stray temporary
 * files. Failures are provoked with a file size limit, a looping link, a missing folder and a
 * folder at the target, and the message must carry both path and cause. The file creation mask,
 * the size limit and the write listener outlive a single call, so each is confined to a scope or
 * reset before the test ends.
 */
#include "engine/files/AtomicFile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <optional>

#include "engine/files/PersistentWrites.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/ReferenceFiles.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using yandrel::test::ReadBytes;
using yandrel::test::TempDir;
using yandrel::test::WriteBytes;

// Directory iteration has no defined order, so the names are sorted to let tests compare against a
// fixed list. Hidden files and subfolders are listed too, which is what makes a leftover temporary
// file show up; the contents of subfolders are not.
std::vector<std::string> Listing(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The two sizes lie on either side of the 1000-byte limit used below: the 100 old bytes fit, the
// 5000 new ones do not. The differing fill bytes tell the contents apart.
const std::vector<uint8_t> kOld(100, 0x11);
const std::vector<uint8_t> kNew(5000, 0x22);

TEST(AtomicFile, ReplacesTheFileAndLeavesNoTemporaryFile) {
    TempDir dir;
    const std::string path = dir / "profile.DATA";
    ASSERT_TRUE(AtomicFile::Write(path, kOld).ok);
    // The second write is the one under test, since it has a file to replace; the first goes to a
    // free name.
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
        // The limit lives in this inner block, so it covers the write and nothing after it.
        yandrel::test::FileSizeLimit diskFull(1000);  // the new content is 5000 bytes
        status = AtomicFile::Write(path, kNew);
    }
    ASSERT_FALSE(status.ok);
    EXPECT_NE(status.error.find(path), std::string::npos) << status.error;
    // The system's own text for the error number has to survive into the message, so the cause
    // recorded must be that of the write that failed and not of any clean-up after it.
    EXPECT_NE(status.error.find(std::strerror(EFBIG)), std::string::npos) << status.error;
    EXPECT_EQ(ReadBytes(path), kOld);
    EXPECT_EQ(Listing(dir.Path()), std::vector<std::string>{"profile.DATA"});
}

// Returns the permission bits together with set-user, set-group and sticky, with the file type
// masked off. ASSERT cannot be used in a function that returns a value, so a failed stat is
// recorded by EXPECT and the zeroed struct yields mode 0.
mode_t ModeOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

// Sets the process's file creation mask for one test and puts the old one back.
class ScopedUmask {
public:
    // umask() returns the mask it replaces, so one call both sets the new one and saves the old.
    // The mask belongs to the whole process, hence the restore in the destructor even when an
    // ASSERT leaves the test early.
    explicit ScopedUmask(mode_t mask) : old_(::umask(mask)) {}
    ~ScopedUmask() { ::umask(old_); }

private:
    mode_t old_;
};

// A written file is an ordinary file of the user: neither private like a temporary file nor
// stuck with whatever mode the file it replaced had.
TEST(AtomicFile, WrittenFilesGetOrdinaryPermissionsLessTheUmask) {
    struct Case {
        mode_t umask;
        std::optional<mode_t> oldMode;  // none: there is no file yet
        mode_t expected;
    };
    // The expected mode is 0666 with the mask's bits removed, whatever the old file had: 0666
    // without 027 gives 0640, and without 077 gives 0600. The old mode 0000 also shows that
    // replacing a file does not need permission to open it.
    const Case cases[] = {
        {022, std::nullopt, 0644}, {077, std::nullopt, 0600}, {022, 0000, 0644},  // an unreadable old file
        {022, 0600, 0644},         {027, 0666, 0640},
    };
    for (const Case& c : cases) {
        // A case without an old file is shown as old mode 7777, a value that no row uses.
        SCOPED_TRACE(testing::Message()
                     << "umask " << std::oct << c.umask << " old mode " << (c.oldMode ? *c.oldMode : 07777));
        TempDir dir;
        const std::string path = dir / "profile.DATA";
        if (c.oldMode) {
            WriteBytes(path, kOld);
            // chmod ignores the creation mask, so the old file has exactly the mode of the case.
            ASSERT_EQ(::chmod(path.c_str(), *c.oldMode), 0);
        }
        // Set after the old file is prepared, and undone at the end of each round before the
        // temporary folder is removed, because locals are destroyed in reverse order.
        ScopedUmask mask(c.umask);
        const AtomicFile::Status status = AtomicFile::Write(path, kNew);
        ASSERT_TRUE(status.ok) << status.error;
        EXPECT_EQ(ModeOf(path), c.expected);
    }
}

// Someone may keep the profile elsewhere (a synchronised folder) and link to it: saves must
// keep reaching that file, and the link stays a link.
TEST(AtomicFile, WritesThroughSymbolicLinksToTheirTarget) {
    struct Case {
        const char* name;
        std::string linkTarget;  // relative to the folder of the link, or absolute
        std::string targetFile;  // where the bytes must land
        bool targetExists;
    };
    TempDir dir;
    fs::create_directory(dir.Path() / "elsewhere");
    const std::string elsewhere = dir / "elsewhere";
    // A relative link target is resolved from the folder that holds the link, not from the working
    // directory of the test. The chain case needs two hops, so following just the first link would
    // end by replacing link-to-d.
    const Case cases[] = {
        {"absolute", elsewhere + "/a.DATA", elsewhere + "/a.DATA", true},
        {"relative", "elsewhere/b.DATA", elsewhere + "/b.DATA", true},
        {"dangling", "elsewhere/c.DATA", elsewhere + "/c.DATA", false},
        {"chain", "link-to-d", elsewhere + "/d.DATA", true},  // link-to-d -> elsewhere/d.DATA
    };
    // A link may be made before its target exists; d.DATA itself is written when the loop reaches
    // the chain case.
    fs::create_symlink("elsewhere/d.DATA", dir.Path() / "link-to-d");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string link = dir / (std::string(c.name) + ".link");
        // In the dangling case nothing is written here, so the save has to create the target
        // through the link.
        if (c.targetExists) WriteBytes(c.targetFile, kOld);
        fs::create_symlink(c.linkTarget, link);

        const AtomicFile::Status status = AtomicFile::Write(link, kNew);
        ASSERT_TRUE(status.ok) << status.error;
        // is_symlink looks at the link itself and not at what it points to. Renaming a new file
        // over the link would leave a regular file here and fail this check, even though reading
        // through the path would give the right bytes.
        EXPECT_TRUE(fs::is_symlink(link));
        EXPECT_EQ(fs::read_symlink(link).string(), c.linkTarget);
        EXPECT_EQ(ReadBytes(c.targetFile), kNew);
    }
    // Only the targets and the links: no temporary file in either folder.
    EXPECT_EQ(Listing(dir.Path() / "elsewhere"),
              (std::vector<std::string>{"a.DATA", "b.DATA", "c.DATA", "d.DATA"}));
    EXPECT_EQ(Listing(dir.Path()), (std::vector<std::string>{"absolute.link", "chain.link", "dangling.link",
                                                             "elsewhere", "link-to-d", "relative.link"}));
}

TEST(AtomicFile, ALinkThatLoopsIsNotReplaced) {
    TempDir dir;
    const std::string path = dir / "profile.DATA";
    // The target is relative to the link's own folder, so the link points at itself and resolving
    // it ends in ELOOP.
    fs::create_symlink("profile.DATA", path);
    const AtomicFile::Status status = AtomicFile::Write(path, kNew);
    ASSERT_FALSE(status.ok);
    EXPECT_NE(status.error.find(path), std::string::npos) << status.error;
    EXPECT_NE(status.error.find(std::strerror(ELOOP)), std::string::npos) << status.error;
    // The write must give up rather than fall back to replacing the link by a plain file.
    EXPECT_TRUE(fs::is_symlink(path));
    EXPECT_EQ(Listing(dir.Path()), std::vector<std::string>{"profile.DATA"});
}

TEST(AtomicFile, ReportsPathAndCauseWhenTheTargetCannotBeReplaced) {
    TempDir dir;
    fs::create_directory(dir.Path() / "taken");
    struct Case {
        std::string path;
        int cause;
    };
    // ENOENT and EISDIR are compared through their system texts, so the message has to tell the
    // two cases apart.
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
    // The missing folder must not have been created by the failed write, and no temporary file may
    // remain beside or inside the existing one.
    EXPECT_EQ(Listing(dir.Path()), std::vector<std::string>{"taken"});
    EXPECT_TRUE(fs::is_empty(dir.Path() / "taken"));
}

TEST(AtomicFile, ReadsWholeFilesUpToTheCap) {
    TempDir dir;
    WriteBytes(dir / "small", kOld);
    WriteBytes(dir / "empty", {});
    fs::create_directory(dir.Path() / "folder");
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0644), 0);

    // The cap is inclusive: 100 bytes are read with a cap of 100, and refused below with a cap of
    // 99.
    const auto small = AtomicFile::Read(dir / "small", kOld.size());
    ASSERT_TRUE(small.Ok()) << small.error;
    EXPECT_EQ(small.bytes, kOld);
    const auto empty = AtomicFile::Read(dir / "empty", 10);
    ASSERT_TRUE(empty.Ok());
    EXPECT_TRUE(empty.bytes.empty());

    const auto tooLarge = AtomicFile::Read(dir / "small", kOld.size() - 1);
    EXPECT_EQ(tooLarge.outcome, AtomicFile::ReadResult::Outcome::TooLarge);
    // A refused file hands back no partial content that a caller could mistake for the whole.
    EXPECT_TRUE(tooLarge.bytes.empty());
    EXPECT_NE(tooLarge.error.find(dir / "small"), std::string::npos);

    EXPECT_EQ(AtomicFile::Read(dir / "none", 10).outcome, AtomicFile::ReadResult::Outcome::NotFound);
    // Here a regular file is used as if it were a folder. The system has a separate error for
    // that, yet to the caller it is the same as a file that does not exist.
    EXPECT_EQ(AtomicFile::Read(dir / "small/below", 10).outcome, AtomicFile::ReadResult::Outcome::NotFound);
    const auto folder = AtomicFile::Read(dir / "folder", 10);
    EXPECT_EQ(folder.outcome, AtomicFile::ReadResult::Outcome::Failed);
    EXPECT_NE(folder.error.find("not a regular file"), std::string::npos) << folder.error;
    // Opening a pipe for reading would wait for a writer that never comes.
    const auto pipe = AtomicFile::Read(dir / "pipe", 10);
    EXPECT_EQ(pipe.outcome, AtomicFile::ReadResult::Outcome::Failed);
    EXPECT_NE(pipe.error.find("not a regular file"), std::string::npos) << pipe.error;
}

TEST(AtomicFile, MoveAsideNeverReplacesAnExistingFile) {
    TempDir dir;
    const std::string path = dir / "profile.DATA";
    const std::time_t when = 1700000000;  // 2023-11-14 22:13:20 UTC
    // The stamp is the given time in UTC, so the expected name is the same in every time zone.
    const std::string first = path + ".corrupt-20231114-221320";
    WriteBytes(first, kOld);  // taken by an earlier move in the same second
    WriteBytes(path, kNew);

    const AtomicFile::MoveResult moved = AtomicFile::MoveAside(path, when);
    ASSERT_TRUE(moved.ok) << moved.error;
    // With the plain stamped name taken, the move tries a numbered one, starting at -2, and the
    // earlier file keeps its bytes.
    EXPECT_EQ(moved.movedTo, first + "-2");
    EXPECT_EQ(ReadBytes(moved.movedTo), kNew);
    EXPECT_EQ(ReadBytes(first), kOld);
    EXPECT_FALSE(fs::exists(path));

    // The first move left nothing at the path, so this one has no source and must fail with the
    // path named.
    const AtomicFile::MoveResult missing = AtomicFile::MoveAside(path, when);
    EXPECT_FALSE(missing.ok);
    EXPECT_NE(missing.error.find(path), std::string::npos);
}

// Browser storage is copied to IndexedDB on these reports, so a missed one loses a save and a
// report for a failed write would copy a half-done state.
TEST(AtomicFile, ReportsEveryChangedFileToThePersistentWriteListener) {
    TempDir dir;
    std::vector<std::string> reported;
    // The listener holds a reference to a local vector, so it has to be removed before the test
    // returns. Until then the checks use EXPECT, which carries on after a failure, where ASSERT
    // would leave the listener behind.
    PersistentWrites::SetListener([&](const std::string& path) { reported.push_back(path); });
    const std::string path = dir / "profile.DATA";
    EXPECT_TRUE(AtomicFile::Write(path, kOld).ok);
    {
        yandrel::test::FileSizeLimit diskFull(1000);
        EXPECT_FALSE(AtomicFile::Write(path, kNew).ok);
    }
    const AtomicFile::MoveResult moved = AtomicFile::MoveAside(path, 0);
    EXPECT_FALSE(AtomicFile::MoveAside(path, 0).ok);
    PersistentWrites::SetListener(nullptr);
    ASSERT_TRUE(moved.ok) << moved.error;
    // Four calls give two reports: the successful write under its final path, and the successful
    // move under the new name. The failed write and the move without a source stay silent.
    EXPECT_EQ(reported, (std::vector<std::string>{path, moved.movedTo}));
}

}  // namespace
}  // namespace engine
