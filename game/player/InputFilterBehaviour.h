// Marks its own object as an allowed tap target of the input filter while it is enabled.
#pragma once

#include "engine/object/Component.h"

namespace yandrel {

class InputFilterBehaviour : public engine::Component {
protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace yandrel
