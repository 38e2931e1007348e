#include "game/persistence/SaveManager.h"

#include <exception>
#include <vector>

#include "engine/base/Log.h"
#include "engine/services/AtomicFile.h"
#include "engine/services/PersistentDataFolder.h"
#include "game/persistence/PlayerProfileModel.h"
#include "game/persistence/ProfileSerializer.h"

namespace yandrel {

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
        const std::vector<uint8_t> bytes = ProfileSerializer::Write(*profile);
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
