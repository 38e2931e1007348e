/*
 * Turns the camera's extra orthographic size into a ratio, queues the colliders of the object and
 * its children, and passes each queue entry to the scaler for its kind. The scalers change the
 * colliders in place, so a second pass would enlarge them further.
 */
#include "game/player/ColliderScalerBehaviour.h"

#include <deque>
#include <stdexcept>
#include <vector>

#include "engine/content/Registration.h"
#include "engine/object/SceneObject.h"
#include "engine/render/Camera.h"
#include "game/player/BoxColliderScaler.h"
#include "game/player/CapsuleColliderScaler.h"

YANDREL_REGISTER_COMPONENT(yandrel::ColliderScalerBehaviour)

namespace yandrel {

void ColliderScalerBehaviour::OnStart() {
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    const float ratio = camera->orthographicSize - REFERENCE_ORTHO_SIZE;
    // An orthographic size of 7 gives a ratio of 2; at 5 or less nothing is scaled. The negated
    // test also turns NaN away.
    if (!(ratio > 0.0f)) return;
    std::vector<engine::Collider*> own;
    object().GetComponents(own);
    std::vector<engine::Collider*> all;
    object().GetComponentsInChildren(all);
    std::deque<engine::Collider*> queue(own.begin(), own.end());
    // The second list holds the object's own colliders again: at ratio 5 such a box of size 1 ends
    // at 1.4 x 1.4 = 1.96.
    queue.insert(queue.end(), all.begin(), all.end());
    while (!queue.empty()) {
        engine::Collider* collider = queue.front();
        queue.pop_front();
        ScaleUp(*collider, ratio);
    }
}

engine::Collider& ColliderScalerBehaviour::ScaleUp(engine::Collider& collider, float scaleRatio) {
    if (auto* box = dynamic_cast<engine::BoxCollider*>(&collider)) return BoxColliderScaler().ScaleUp(*box, scaleRatio);
    if (auto* capsule = dynamic_cast<engine::CapsuleCollider*>(&collider))
        return CapsuleColliderScaler().ScaleUp(*capsule, scaleRatio);
    // Thrown in mid-queue, this leaves the colliders handled earlier at their new size.
    throw std::logic_error("ScaleUp(): Missing implementation for collider type");
}

}  // namespace yandrel
