// Saves and loads whole objects in the persistent data folder.
// It takes its place in the object tree now; its behaviour comes with its own subsystem.
#pragma once

#include "engine/object/Component.h"

namespace yandrel {

class SaveFileManager : public engine::Component {
public:
    SaveFileManager() = default;
};

}  // namespace yandrel
