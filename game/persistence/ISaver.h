#pragma once

#include <string>

#include "game/persistence/ISaveable.h"

namespace yandrel {

class ISaver {
public:
    virtual ~ISaver() = default;
    // Writes saveable to the plain file name saveFilePath in the persistent data folder.
    // Returns false after logging the cause (a cause already logged once need not be repeated
    // on every save); never throws.
    virtual bool SaveObject(const ISaveable& saveable, const std::string& saveFilePath) = 0;
};

}  // namespace yandrel
