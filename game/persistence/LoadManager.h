#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "game/persistence/ILoader.h"

namespace yandrel {

// Loads with the profile serializer. A file that cannot be read as a stream is moved aside
// (kept for inspection, never deleted) and reported, and the caller gets nothing, just as
// when there is no file.
class LoadManager : public ILoader {
public:
    // Far above any real profile; a larger file is treated as damaged.
    static constexpr size_t MAX_FILE_BYTES = 1 << 20;

    std::unique_ptr<ISaveable> LoadObject(const std::string& path) override;

private:
    std::unique_ptr<ISaveable> LoadInstanceFromFileAt(const std::string& path);
};

}  // namespace yandrel
