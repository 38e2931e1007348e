#pragma once

#include <string>

#include "game/persistence/ISaver.h"

namespace yandrel {

// Saves with the profile serializer. Each save replaces the whole file atomically, so an
// interrupted save leaves the previous file as it was.
class SaveManager : public ISaver {
public:
    bool SaveObject(const ISaveable& saveable, const std::string& saveFilePath) override;
};

}  // namespace yandrel
