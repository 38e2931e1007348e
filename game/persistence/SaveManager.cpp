#include "game/persistence/SaveManager.h"

#include <exception>
#include <vector>

#include "engine/app/PersistentDataFolder.h"
#include "engine/base/Log.h"
#include "engine/files/AtomicFile.h"
#include "game/persistence/LoadManager.h"
#include "game/persistence/PlayerProfileModel.h"
#include "game/persistence/ProfileSerializer.h"

namespace yandrel {

SaveManager::SaveManager(std::shared_ptr<const ProtectedFiles> protectedFiles)
    : protected_(std::move(protectedFiles)) {}

bool SaveManager::SaveObject(const ISaveable& saveable, const std::string& saveFilePath) {
    std::string path = saveFilePath;
    try {
        path = engine::PersistentDataFolder::Path() + "/" + saveFilePath;
        const auto* profile = dynamic_cast<const PlayerProfileModel*>(&saveable);
        if (!profile) {
            engine::Log::Error("SaveManager.SaveObject(): Cannot save to " + path +
                               ": the object is of a kind the serializer does not know");
            return false;
        }
        // The loader left a file there that it could neither read nor move aside; this run
        // leaves it alone and has said so once.
        if (protected_ && protected_->IsProtected(path)) return false;
        const std::vector<uint8_t> bytes = ProfileSerializer::Write(*profile);
        // The next start would refuse a larger file as damaged; the old one stays instead.
        if (bytes.size() > LoadManager::MAX_FILE_BYTES) {
            engine::Log::Error("SaveManager.SaveObject(): Cannot save to " + path + ": the profile takes " +
                               std::to_string(bytes.size()) + " bytes, more than the " +
                               std::to_string(LoadManager::MAX_FILE_BYTES) +
                               " a start reads; the file keeps its last save");
            return false;
        }
        const engine::AtomicFile::Status status = engine::AtomicFile::Write(path, bytes);
        if (!status.ok) {
            engine::Log::Error("SaveManager.SaveObject(): Saving failed: " + status.error);
            return false;
        }
        return true;
    } catch (const std::exception& error) {
        // Only allocation can throw here; the save fails but the game goes on.
        engine::Log::Error("SaveManager.SaveObject(): Saving to " + path + " failed: " + error.what());
        return false;
    }
}

}  // namespace yandrel
