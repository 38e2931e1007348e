#include "engine/files/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/base/Log.h"
#include "engine/files/PersistentWrites.h"

namespace engine {
namespace {

std::string Cause(int error) {
    return std::strerror(error);
}

std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// What the kernel allows before it gives up with ELOOP.
constexpr int kMaxLinkHops = 40;

struct LinkTarget {
    std::string path;
    int error = 0;
};

// The file that path names once the symbolic links in its last part are followed. A link
// whose target does not exist names that target, so a write creates it.
LinkTarget FollowLinks(const std::string& path) {
    std::string current = path;
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        struct stat info {};
        if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return {current};
        char target[4096];
        const ssize_t length = ::readlink(current.c_str(), target, sizeof target);
        if (length < 0) return {current, errno};
        if (static_cast<size_t>(length) == sizeof target) return {current, ENAMETOOLONG};
        const std::string text(target, static_cast<size_t>(length));
        current = !text.empty() && text.front() == '/' ? text : FolderOf(current) + "/" + text;
    }
    return {path, ELOOP};
}

// A new file beside `file` under a name no one uses yet (O_EXCL), with the mode of any new
// file of the user: 0644 less the umask, which the kernel applies. The rename hands it on to
// the saved file, so a save never keeps an odd mode of the file it replaced.
int CreateTemporaryBeside(const std::string& file, std::string& temp) {
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static uint64_t counter = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        // splitmix64 over time, process and a counter: names differ between processes too.
        uint64_t bits = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                        (static_cast<uint64_t>(::getpid()) << 40) ^ (++counter * 0x9E3779B97F4A7C15ull);
        bits = (bits ^ (bits >> 30)) * 0xBF58476D1CE4E5B9ull;
        bits = (bits ^ (bits >> 27)) * 0x94D049BB133111EBull;
        bits ^= bits >> 31;
        temp = file + AtomicFile::TEMPORARY_MARK;
        for (int i = 0; i < 6; ++i, bits /= 62) temp += kLetters[bits % 62];
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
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

bool WriteAll(int fd, std::span<const uint8_t> bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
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
    // A link is written through: the file it points to is replaced and the link stays, so a
    // profile kept in another folder goes on receiving the saves.
    const LinkTarget target = FollowLinks(path);
    if (target.error != 0) return {false, "could not write " + path + ": " + Cause(target.error)};
    const std::string& file = target.path;
    const std::string shown = file == path ? path : path + " (a link to " + file + ")";

    std::string temp;
    const int fd = CreateTemporaryBeside(file, temp);
    if (fd < 0) {
        return {false,
                "could not write " + shown + ": cannot create a temporary file beside it: " + Cause(errno)};
    }
    const auto fail = [&](const char* step, int error) {
        ::unlink(temp.c_str());
        return Status{false, "could not write " + shown + ": " + step + " failed: " + Cause(error)};
    };
    if (!WriteAll(fd, bytes) || ::fsync(fd) != 0) {
        const int error = errno;
        ::close(fd);
        return fail("writing the temporary file", error);
    }
    if (::close(fd) != 0) return fail("closing the temporary file", errno);
    if (::rename(temp.c_str(), file.c_str()) != 0) return fail("replacing the old file", errno);
    SyncFolder(FolderOf(file));
    PersistentWrites::Notify(file);
    return {};
}

AtomicFile::ReadResult AtomicFile::Read(const std::string& path, size_t maxBytes) {
    return FileReader::Read(path, FileKind{"file", maxBytes});
}

AtomicFile::MoveResult AtomicFile::MoveAside(const std::string& path, std::time_t now) {
    MoveResult result;
    std::tm utc{};
    ::gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    const std::string base = path + ".corrupt-" + stamp;

    for (int attempt = 1; attempt <= 100; ++attempt) {
        const std::string target = attempt == 1 ? base : base + "-" + std::to_string(attempt);
        // link() fails when the target exists, so no file is ever replaced; rename() would. On
        // Linux it does not follow a symbolic link, so a link is moved as the link.
        if (::link(path.c_str(), target.c_str()) == 0) {
            if (::unlink(path.c_str()) != 0) {
                const int error = errno;
                ::unlink(target.c_str());
                result.error = "could not move " + path + " aside: " + Cause(error);
                return result;
            }
            result.ok = true;
            result.movedTo = target;
            PersistentWrites::Notify(target);
            return result;
        }
        if (errno == EEXIST) continue;
        if (errno == EPERM || errno == ENOTSUP || errno == ENOSYS || errno == EMLINK) {
            // A file system without hard links: check the name, then rename.
            struct stat taken {};
            if (::lstat(target.c_str(), &taken) == 0) continue;
            if (::rename(path.c_str(), target.c_str()) == 0) {
                result.ok = true;
                result.movedTo = target;
                PersistentWrites::Notify(target);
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

AtomicFile::CleanResult AtomicFile::RemoveTemporaries(const std::string& path) {
    CleanResult result;
    std::vector<std::string> files = {path};
    const LinkTarget target = FollowLinks(path);
    if (target.error == 0 && target.path != path) files.push_back(target.path);
    for (const std::string& file : files) {
        const std::string prefix = NameOf(file) + TEMPORARY_MARK;
        std::error_code error;
        std::filesystem::directory_iterator entries(FolderOf(file), error);
        // No folder yet means no leftovers either; anything else is reported.
        if (error && error != std::errc::no_such_file_or_directory) {
            result.error = "could not look for temporary files beside " + file + ": " + error.message();
        }
        for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
            const std::string name = entries->path().filename().string();
            // Only regular files: whatever else carries such a name was not made by a write.
            if (name.compare(0, prefix.size(), prefix) != 0) continue;
            std::error_code statusError;
            if (entries->symlink_status(statusError).type() != std::filesystem::file_type::regular) continue;
            const std::string leftover = entries->path().string();
            if (::unlink(leftover.c_str()) == 0) {
                result.removed.push_back(leftover);
                PersistentWrites::Notify(leftover);
            } else {
                result.error = "could not remove " + leftover + ": " + Cause(errno);
            }
        }
    }
    return result;
}

AtomicFile::Status AtomicFile::Remove(const std::string& path) {
    Status status;
    const CleanResult clean = RemoveTemporaries(path);
    if (::unlink(path.c_str()) == 0) {
        PersistentWrites::Notify(path);
    } else if (errno != ENOENT) {
        status.ok = false;
        status.error = "could not remove " + path + ": " + Cause(errno);
    }
    if (status.ok && !clean.error.empty()) {
        status.ok = false;
        status.error = clean.error;
    }
    return status;
}

}  // namespace engine
