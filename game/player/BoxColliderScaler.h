// Grows a box collider's size by 1 + ratio / 10 x 0.8 on every axis; the centre stays.
#pragma once

#include "engine/physics/BoxCollider.h"
#include "game/player/IScaler.h"

namespace yandrel {

class BoxColliderScaler : public IScaler<engine::BoxCollider> {
public:
    engine::BoxCollider& ScaleUp(engine::BoxCollider& collider, float scaleRatio) override;

private:
    float GetBoxScaleRatioBasedOn(float scaleRatio) const;

    static constexpr float SCALE_DOWN_COEF = 0.8f;
};

}  // namespace yandrel
