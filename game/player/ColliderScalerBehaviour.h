// Enlarges the tap targets of its object and its descendants once, before its first frame,
// when the main camera shows more of the world than the reference view (orthographic size 5).
// Colliders on the scaler's own object are collected twice and so grow twice.
#pragma once

#include "engine/object/Component.h"
#include "engine/physics/Collider.h"
#include "game/player/IScaler.h"

namespace yandrel {

class ColliderScalerBehaviour : public engine::Component, public IScaler<engine::Collider> {
public:
    // Box and capsule colliders; any other kind throws std::logic_error.
    engine::Collider& ScaleUp(engine::Collider& collider, float scaleRatio) override;

protected:
    void OnStart() override;

private:
    static constexpr float REFERENCE_ORTHO_SIZE = 5.0f;
};

}  // namespace yandrel
