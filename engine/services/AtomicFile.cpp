/*
 * Replaces, reads and sets aside whole files through POSIX calls, and reports failures in result
 * values that carry a message. Write fills a temporary file beside the target, flushes it, renames
 * it into place and then flushes the folder. Read checks the size before reading and again while
 * reading. MoveAside gives the file a second name and then removes the first. The functions share
 * no state, but each failing step's errno has to be taken before a later call can change it.
 */
#include "engine/services/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/base/Log.h"

namespace engine {
namespace {

std::string Cause(int error) {
    return std::strerror(error);
}

// The text before the last slash: "a/b.txt" gives "a", "/b.txt" gives "/" and "b.txt" gives ".",
// so the result can be opened as a folder in each case.
std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// Makes the rename itself durable. Some file systems cannot sync a folder; the file is in place
// by then, so this only warns.
void SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    if (::fsync(fd) != 0 && errno != EINVAL && errno != ENOTSUP) {
        Log::Warning("Could not flush the folder " + folder + " to disk: " + Cause(errno));
    }
    ::close(fd);
}

// write() may take fewer bytes than it was offered, so the loop goes on from `done` until nothing
// is left. On false, errno holds the cause. An empty span succeeds without a call.
bool WriteAll(int fd, std::span<const uint8_t> bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // A zero result sets no errno and would keep the loop spinning, so it becomes an I/O error
        // that the caller can report.
        if (written == 0) {
            errno = EIO;
            return false;
        }
        done += static_cast<size_t>(written);
    }
    return true;
}

}  // namespace

AtomicFile::Status AtomicFile::Write(const std::string& path, std::span<const uint8_t> bytes) {
    // The temporary file sits in the target's folder because rename() cannot cross file systems.
    // mkstemp() overwrites the X characters in place, so from here on `temp` holds the real name.
    std::string temp = path + ".tmp-XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        return {false,
                "could not write " + path + ": cannot create a temporary file beside it: " + Cause(errno)};
    }
    // A replaced file keeps its permissions; a new one stays private to the user.
    struct stat existing {};
    if (::stat(path.c_str(), &existing) == 0 && S_ISREG(existing.st_mode)) {
        ::fchmod(fd, existing.st_mode & 07777);
    }

    // The error arrives as an argument, taken before the unlink() here can overwrite errno.
    const auto fail = [&](const char* step, int error) {
        ::unlink(temp.c_str());
        return Status{false, "could not write " + path + ": " + step + " failed: " + Cause(error)};
    };
    // The flush comes before the rename; otherwise a power loss could leave the new name pointing
    // at data that never reached the disk.
    if (!WriteAll(fd, bytes) || ::fsync(fd) != 0) {
        const int error = errno;
        ::close(fd);
        return fail("writing the temporary file", error);
    }
    // Some file systems report a failed write only at close, so this is checked while the old file
    // is still in place.
    if (::close(fd) != 0) return fail("closing the temporary file", errno);
    if (::rename(temp.c_str(), path.c_str()) != 0) return fail("replacing the old file", errno);
    SyncFolder(FolderOf(path));
    return {};
}

AtomicFile::ReadResult AtomicFile::Read(const std::string& path, size_t maxBytes) {
    ReadResult result;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // ENOTDIR: a part of the path is a plain file, so no file can be there either.
        if (errno == ENOENT || errno == ENOTDIR) {
            result.outcome = ReadResult::Outcome::NotFound;
        } else {
            result.error = "could not open " + path + ": " + Cause(errno);
        }
        return result;
    }
    struct stat info {};
    // The checks use the open descriptor, so they describe the very file that is read below.
    // Branches that set only `error` leave the outcome at its default, Failed.
    if (::fstat(fd, &info) != 0) {
        result.error = "could not inspect " + path + ": " + Cause(errno);
    } else if (!S_ISREG(info.st_mode)) {
        result.error = "could not read " + path + ": it is not a regular file";
    } else if (static_cast<uint64_t>(info.st_size) > maxBytes) {
        result.outcome = ReadResult::Outcome::TooLarge;
    } else {
        // Read one byte past the cap so a file that grew since fstat is still caught.
        result.bytes.resize(static_cast<size_t>(info.st_size) + 1);
        size_t done = 0;
        for (;;) {
            // A full buffer means the file may hold more. With a cap of 100 and a file of 10 bytes
            // the buffer starts at 11; if the file has grown to fill it, it becomes 23 and later
            // at most 101. Once `done` is 101, the cap is passed and reading stops.
            if (done == result.bytes.size()) {
                if (done > maxBytes) break;
                result.bytes.resize(std::min(maxBytes + 1, done * 2 + 1));
            }
            const ssize_t got = ::read(fd, result.bytes.data() + done, result.bytes.size() - done);
            if (got < 0) {
                if (errno == EINTR) continue;
                result.error = "could not read " + path + ": " + Cause(errno);
                break;
            }
            if (got == 0) break;
            done += static_cast<size_t>(got);
        }
        if (result.error.empty()) {
            result.outcome = done > maxBytes ? ReadResult::Outcome::TooLarge : ReadResult::Outcome::Ok;
            // Cuts off the spare room, so `bytes` holds exactly what was read.
            result.bytes.resize(done > maxBytes ? 0 : done);
        }
    }
    // Both ways of being too large, by fstat and by reading, meet here and return no bytes.
    if (result.outcome == ReadResult::Outcome::TooLarge) {
        result.bytes.clear();
        result.error = path + " is larger than the " + std::to_string(maxBytes) + " bytes allowed";
    }
    ::close(fd);
    return result;
}

AtomicFile::MoveResult AtomicFile::MoveAside(const std::string& path, std::time_t now) {
    MoveResult result;
    std::tm utc{};
    ::gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    const std::string base = path + ".corrupt-" + stamp;

    // The first attempt has no number and the next ones end in "-2" up to "-100", so files set
    // aside within the same second get different names.
    for (int attempt = 1; attempt <= 100; ++attempt) {
        const std::string target = attempt == 1 ? base : base + "-" + std::to_string(attempt);
        // link() fails when the target exists, so no file is ever replaced; rename() would.
        if (::link(path.c_str(), target.c_str()) == 0) {
            // The file now has both names, and removing the old one completes the move. If that
            // fails, the new name is taken away again, so the file stays only where it was.
            if (::unlink(path.c_str()) != 0) {
                const int error = errno;
                ::unlink(target.c_str());
                result.error = "could not move " + path + " aside: " + Cause(error);
                return result;
            }
            result.ok = true;
            result.movedTo = target;
            return result;
        }
        if (errno == EEXIST) continue;
        if (errno == EPERM || errno == ENOTSUP || errno == ENOSYS || errno == EMLINK) {
            // A file system without hard links: check the name, then rename.
            struct stat taken {};
            // lstat() does not follow links, so even a symbolic link that points nowhere counts as
            // a taken name.
            if (::lstat(target.c_str(), &taken) == 0) continue;
            if (::rename(path.c_str(), target.c_str()) == 0) {
                result.ok = true;
                result.movedTo = target;
                return result;
            }
        }
        result.error = "could not move " + path + " aside to " + target + ": " + Cause(errno);
        return result;
    }
    result.error =
        "could not move " + path + " aside: every name from " + base + " to " + base + "-100 is taken";
    return result;
}

}  // namespace engine
