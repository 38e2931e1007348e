/*
 * Derives one growth factor from the ratio and multiplies the collider's size by it in place.
 */
#include "game/player/BoxColliderScaler.h"

namespace yandrel {

float BoxColliderScaler::GetBoxScaleRatioBasedOn(float scaleRatio) const {
    // A ratio of 5 gives 5 / 10 x 0.8 + 1 = 1.4; a ratio of 0 gives 1 and changes nothing.
    return scaleRatio / 10.0f * SCALE_DOWN_COEF + 1.0f;
}

engine::BoxCollider& BoxColliderScaler::ScaleUp(engine::BoxCollider& collider, float scaleRatio) {
    collider.size *= GetBoxScaleRatioBasedOn(scaleRatio);
    return collider;
}

}  // namespace yandrel
