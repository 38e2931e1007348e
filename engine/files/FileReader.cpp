#include "engine/files/FileReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace engine {
namespace {

std::string Cause(int error) {
    return std::strerror(error);
}

}  // namespace

FileReader::Result FileReader::Read(const std::string& path, const FileKind& kind) {
    Result result;
    const size_t maxBytes = kind.maxBytes;
    // O_NONBLOCK: opening a pipe that stands at the path would otherwise wait for a writer. It
    // changes nothing for regular files.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        // ENOTDIR: a part of the path is a plain file, so no file can be there either.
        if (errno == ENOENT || errno == ENOTDIR) {
            result.outcome = Result::Outcome::NotFound;
        } else {
            result.cause = errno;
            result.error = "could not open " + path + ": " + Cause(errno);
        }
        return result;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        result.cause = errno;
        result.error = "could not inspect " + path + ": " + Cause(errno);
    } else if (!S_ISREG(info.st_mode)) {
        result.error = "could not read " + path + ": it is not a regular file";
    } else if (static_cast<uint64_t>(info.st_size) > maxBytes) {
        result.outcome = Result::Outcome::TooLarge;
    } else {
        // Read one byte past the cap so that a file that grew since fstat, or one whose size the
        // file system does not know (/proc), is still caught without reading more.
        result.bytes.resize(static_cast<size_t>(info.st_size) + 1);
        size_t done = 0;
        for (;;) {
            if (done == result.bytes.size()) {
                if (done > maxBytes) break;
                result.bytes.resize(std::min(maxBytes + 1, done * 2 + 1));
            }
            const ssize_t got = ::read(fd, result.bytes.data() + done, result.bytes.size() - done);
            if (got < 0) {
                if (errno == EINTR) continue;
                result.cause = errno;
                result.error = "could not read " + path + ": " + Cause(errno);
                break;
            }
            if (got == 0) break;
            done += static_cast<size_t>(got);
        }
        if (result.error.empty()) {
            result.outcome = done > maxBytes ? Result::Outcome::TooLarge : Result::Outcome::Ok;
            result.bytes.resize(done > maxBytes ? 0 : done);
        }
    }
    if (result.outcome == Result::Outcome::TooLarge) {
        result.bytes.clear();
        result.bytes.shrink_to_fit();
        result.error = path + ": larger than the " + SizeText(maxBytes) + " allowed for a " + kind.name;
    }
    ::close(fd);
    return result;
}

std::string FileReader::SizeText(size_t bytes) {
    if (bytes != 0 && bytes % (size_t{1} << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
    if (bytes != 0 && bytes % (size_t{1} << 10) == 0) return std::to_string(bytes >> 10) + " KiB";
    return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
}

}  // namespace engine
