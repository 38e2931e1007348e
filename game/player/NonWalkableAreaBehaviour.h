// Ground that cannot be walked on, outlined by the colliders of its children. The outline is
// visible while a level is authored and hidden in play; the colliders keep blocking taps.
#pragma once

#include "engine/object/Component.h"

namespace yandrel {

class NonWalkableAreaBehaviour : public engine::Component {
protected:
    void OnStart() override;
};

}  // namespace yandrel
