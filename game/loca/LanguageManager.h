// Keeps the chosen language and switches the text tables to it.
// It takes its place in the object tree now; its behaviour comes with its own subsystem.
#pragma once

#include "engine/object/Component.h"

namespace yandrel {

class LanguageManager : public engine::Component {
public:
    LanguageManager() = default;
};

}  // namespace yandrel
