#pragma once

#include <memory>
#include <string>

#include "game/persistence/ISaveable.h"

namespace yandrel {

class ILoader {
public:
    virtual ~ILoader() = default;
    // The object in the plain file name path of the persistent data folder, or nothing.
    virtual std::unique_ptr<ISaveable> LoadObject(const std::string& path) = 0;
};

}  // namespace yandrel
