// Multiplies a capsule collider's radius by the ratio and the smallest axis of its object's
// local scale (the ratio itself, with nothing added); height and centre stay.
#pragma once

#include "engine/physics/CapsuleCollider.h"
#include "game/player/IScaler.h"

namespace yandrel {

class CapsuleColliderScaler : public IScaler<engine::CapsuleCollider> {
public:
    engine::CapsuleCollider& ScaleUp(engine::CapsuleCollider& collider, float scaleRatio) override;

private:
    static float GetMinTransformScale(const engine::CapsuleCollider& collider);
};

}  // namespace yandrel
