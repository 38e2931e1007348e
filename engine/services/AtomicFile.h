// Services: whole-file storage that survives crashes and power loss: atomic replacement,
// capped reading, and moving a damaged file aside without ever overwriting another file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <span>
#include <string>
#include <vector>

namespace engine {

class AtomicFile {
public:
    struct Status {
        bool ok = true;
        std::string error;  // names the path and the cause when !ok
    };

    struct ReadResult {
        enum class Outcome { Ok, NotFound, TooLarge, Failed };
        Outcome outcome = Outcome::Failed;
        std::vector<uint8_t> bytes;
        std::string error;  // for TooLarge and Failed

        bool Ok() const { return outcome == Outcome::Ok; }
    };

    struct MoveResult {
        bool ok = false;
        std::string movedTo;
        std::string error;
    };

    // Replaces the file at path with bytes, all or nothing: the bytes go to a temporary file in
    // the same folder, are flushed to disk, and the temporary file is renamed over the target.
    // On failure the temporary file is removed and the old file is left as it was.
    static Status Write(const std::string& path, std::span<const uint8_t> bytes);

    // The whole file, refused when it holds more than maxBytes.
    static ReadResult Read(const std::string& path, size_t maxBytes);

    // Renames path to "path.corrupt-YYYYMMDD-HHMMSS" (UTC of `now`), adding "-2", "-3", ...
    // when that name is taken; an existing file is never replaced.
    static MoveResult MoveAside(const std::string& path, std::time_t now = std::time(nullptr));
};

}  // namespace engine
