#include "game/persistence/LoadManager.h"

#include <exception>

#include "engine/base/Log.h"
#include "engine/services/AtomicFile.h"
#include "engine/services/PersistentDataFolder.h"
#include "game/persistence/PlayerProfileModel.h"
#include "game/persistence/ProfileSerializer.h"

namespace yandrel {

using engine::AtomicFile;
using engine::Log;

std::unique_ptr<ISaveable> LoadManager::LoadObject(const std::string& path) {
    try {
        return LoadInstanceFromFileAt(engine::PersistentDataFolder::Path() + "/" + path);
    } catch (const std::exception& error) {
        Log::Error("LoadManager.LoadObject(): Loading " + path + " failed: " + error.what());
        return nullptr;
    }
}

std::unique_ptr<ISaveable> LoadManager::LoadInstanceFromFileAt(const std::string& path) {
    AtomicFile::ReadResult file = AtomicFile::Read(path, MAX_FILE_BYTES);
    std::string damage;
    switch (file.outcome) {
        case AtomicFile::ReadResult::Outcome::NotFound:
            Log::Warning("LoadManager.LoadObject(): File at path " + path +
                         " was not found, returning 'null'!");
            return nullptr;
        case AtomicFile::ReadResult::Outcome::Failed:
            // The file may be fine and only unreadable for now, so it stays where it is.
            Log::Error("LoadManager.LoadObject(): " + file.error + ", returning 'null'!");
            return nullptr;
        case AtomicFile::ReadResult::Outcome::TooLarge:
            damage = file.error;
            break;
        case AtomicFile::ReadResult::Outcome::Ok: {
            ProfileSerializer::ReadResult read = ProfileSerializer::Read(file.bytes);
            if (read.outcome == ProfileSerializer::ReadResult::Outcome::Profile) {
                return std::make_unique<PlayerProfileModel>(std::move(*read.profile));
            }
            // Another object in a sound stream is simply not ours to load.
            if (read.outcome == ProfileSerializer::ReadResult::Outcome::NotAProfile) return nullptr;
            damage = read.error;
            break;
        }
    }

    // Kept beside the original name, so the next save cannot overwrite what the player had.
    const AtomicFile::MoveResult moved = AtomicFile::MoveAside(path);
    if (moved.ok) {
        Log::Error("LoadManager.LoadObject(): File at path " + path + " is damaged (" + damage +
                   "); moved it to " + moved.movedTo + ", returning 'null'!");
    } else {
        Log::Error("LoadManager.LoadObject(): File at path " + path + " is damaged (" + damage +
                   ") and could not be moved aside: " + moved.error + ", returning 'null'!");
    }
    return nullptr;
}

}  // namespace yandrel
