#pragma once

#include <memory>
#include <string>

#include "game/persistence/ISaver.h"
#include "game/persistence/ProtectedFiles.h"

namespace yandrel {

// Saves with the profile serializer. Each save replaces the whole file atomically, so an
// interrupted save leaves the previous file as it was. It refuses a profile larger than a start
// reads back, and, without a further log line, a file the loader protected.
class SaveManager : public ISaver {
public:
    // Shares the protected files with the loader of the same SaveFileManager.
    explicit SaveManager(
        std::shared_ptr<const ProtectedFiles> protectedFiles = std::make_shared<ProtectedFiles>());

    bool SaveObject(const ISaveable& saveable, const std::string& saveFilePath) override;

private:
    std::shared_ptr<const ProtectedFiles> protected_;
};

}  // namespace yandrel
