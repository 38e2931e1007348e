// Services: whole-file storage that survives crashes and power loss: atomic replacement,
// capped reading, and moving a damaged file aside without ever overwriting another file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <span>
#include <string>
#include <vector>

#include "engine/files/FileReader.h"

namespace engine {

class AtomicFile {
public:
    struct Status {
        bool ok = true;
        std::string error;  // names the path and the cause when !ok
    };

    using ReadResult = FileReader::Result;

    struct MoveResult {
        bool ok = false;
        std::string movedTo;
        std::string error;
    };

    struct CleanResult {
        std::vector<std::string> removed;
        std::string error;  // the last removal that failed, if any
    };

    // Temporary files are named "path.tmp-" and six letters or digits.
    static constexpr const char* TEMPORARY_MARK = ".tmp-";

    // Replaces the file at path with bytes, all or nothing: the bytes go to a temporary file in
    // the same folder, are flushed to disk, and the temporary file is renamed over the target.
    // On failure the temporary file is removed and the old file is left as it was. A symbolic
    // link at path is followed and its target replaced (created when missing); the link stays.
    // The written file has the mode of any new file (0644 less the umask), whatever the mode
    // of the file it replaced.
    static Status Write(const std::string& path, std::span<const uint8_t> bytes);

    // The whole file, refused when it holds more than maxBytes: FileReader::Read for a file
    // of no named kind.
    static ReadResult Read(const std::string& path, size_t maxBytes);

    // Renames path to "path.corrupt-YYYYMMDD-HHMMSS" (UTC of `now`), adding "-2", "-3", ...
    // when that name is taken; an existing file is never replaced. A symbolic link is moved as
    // the link: the file it points to may lie outside our folder and is left where it is.
    static MoveResult MoveAside(const std::string& path, std::time_t now = std::time(nullptr));

    // Deletes the file at path (a link is removed as the link), with the temporary files that
    // interrupted writes left beside it. A file that is not there is no error. The removal is
    // reported to PersistentWrites.
    static Status Remove(const std::string& path);

    // Removes the temporary files that interrupted writes of path left behind, beside path and
    // beside the file a link at path points to. Only valid while no write of path is under way
    // (at start). Every removal is reported to PersistentWrites.
    static CleanResult RemoveTemporaries(const std::string& path);
};

}  // namespace engine
