// Saves and loads whole objects in the persistent data folder, through the saver and loader
// it makes when created.
#pragma once

#include <memory>
#include <string>

#include "engine/object/Component.h"
#include "game/persistence/ILoader.h"
#include "game/persistence/ISaver.h"

namespace yandrel {

class SaveFileManager : public engine::Component {
public:
    SaveFileManager();
    ~SaveFileManager() override;

    // `saveFilePath` is a plain file name inside the persistent data folder. A failed save is
    // logged with the path and the cause and reported as false; the object in memory stays.
    bool Save(const ISaveable& saveable, const std::string& saveFilePath);
    // Nothing when there is no file, when it holds something else, or when it is damaged
    // (then it is moved aside and reported).
    std::unique_ptr<ISaveable> Load(const std::string& pathToFile);

protected:
    void OnCreate() override;

private:
    std::unique_ptr<ISaver> _saveManager;
    std::unique_ptr<ILoader> _loadManager;
};

}  // namespace yandrel
