#include "game/interaction/InteractableDetectorBehaviour.h"

#include "engine/content/Codec.h"
#include "engine/object/SceneObject.h"
#include "engine/physics/SphereCollider.h"
#include "game/core/EventAggregator.h"
#include "game/core/PhysicsLayerIndex.h"

YANDREL_REGISTER_COMPONENT(yandrel::InteractableDetectorBehaviour)

namespace yandrel {

void InteractableDetectorBehaviour::SetVolumeEnabled(bool enabled) {
    std::vector<engine::SphereCollider*> spheres;
    object().GetComponents(spheres);
    for (auto* sphere : spheres) {
        if (sphere->isTrigger) sphere->SetEnabled(enabled);
    }
}

void InteractableDetectorBehaviour::OnEnable() { SetVolumeEnabled(true); }

void InteractableDetectorBehaviour::OnDisable() {
    // While the object is being torn down the volume goes with it; only an explicit switch-off
    // needs to end its overlaps.
    if (!object().IsPendingDestroy()) SetVolumeEnabled(false);
}

void InteractableDetectorBehaviour::OnTriggerEnter(engine::Collider& other) {
    if (other.object().layer() == ToInt(PhysicsLayerIndex::Interactable))
        EventAggregator::OnInteractableInRange.Raise(other.object());
}

void InteractableDetectorBehaviour::OnTriggerExit(engine::Collider& other) {
    if (other.object().layer() == ToInt(PhysicsLayerIndex::Interactable))
        EventAggregator::OnInteractableOutOfRange.Raise(other.object());
}

}  // namespace yandrel
