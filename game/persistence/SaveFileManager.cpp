/*
 * Builds a saver and a loader that share one set of protected files, and forwards each call to one
 * of them. OnCreate must run first: before it, Save logs and returns false, while Load gives
 * nothing, without a log line.
 */
#include "game/persistence/SaveFileManager.h"

#include "engine/base/Log.h"
#include "engine/content/Registration.h"
#include "game/persistence/LoadManager.h"
#include "game/persistence/SaveManager.h"

YANDREL_REGISTER_COMPONENT(yandrel::SaveFileManager)

namespace yandrel {

SaveFileManager::SaveFileManager() = default;
SaveFileManager::~SaveFileManager() = default;

void SaveFileManager::OnCreate() {
    // The saver must leave alone what the loader could neither read nor move aside.
    auto protectedFiles = std::make_shared<ProtectedFiles>();
    _saveManager = std::make_unique<SaveManager>(protectedFiles);
    // Both get the same object; with a set each, the saver would not learn which paths the loader
    // has protected.
    _loadManager = std::make_unique<LoadManager>(protectedFiles);
}

bool SaveFileManager::Save(const ISaveable& saveable, const std::string& saveFilePath) {
    if (!_saveManager) {
        engine::Log::Error("SaveFileManager.Save(): not created yet; " + saveFilePath + " was not written");
        return false;
    }
    return _saveManager->SaveObject(saveable, saveFilePath);
}

std::unique_ptr<ISaveable> SaveFileManager::Load(const std::string& pathToFile) {
    if (!_loadManager) return nullptr;
    return _loadManager->LoadObject(pathToFile);
}

}  // namespace yandrel
