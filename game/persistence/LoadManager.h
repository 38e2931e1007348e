#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "engine/files/FileReader.h"
#include "game/persistence/ILoader.h"
#include "game/persistence/ProtectedFiles.h"

namespace yandrel {

// Loads with the profile serializer. First it removes the temporary files of interrupted saves
// of the file. A file that cannot be opened or read as a stream, or that holds another object,
// is moved aside (kept for inspection, never deleted) and reported once, and the caller gets
// nothing, just as when there is no file. A file that cannot be moved aside either is protected
// from the saver for the rest of the run, since the first save would destroy it.
class LoadManager : public ILoader {
public:
    // Far above any real profile; a larger file is treated as damaged.
    static constexpr size_t MAX_FILE_BYTES = engine::FileKind::PROFILE.maxBytes;

    // Shares the protected files with the saver of the same SaveFileManager.
    explicit LoadManager(std::shared_ptr<ProtectedFiles> protectedFiles = std::make_shared<ProtectedFiles>());

    std::unique_ptr<ISaveable> LoadObject(const std::string& path) override;

private:
    std::unique_ptr<ISaveable> LoadInstanceFromFileAt(const std::string& path);

    std::shared_ptr<ProtectedFiles> protected_;
};

}  // namespace yandrel
