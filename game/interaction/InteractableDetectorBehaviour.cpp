/*
 * Turns the physics callbacks for entering and leaving into the two range events, and remembers
 * the colliders inside so that switching off can report a leave for those still alive. Both
 * callbacks apply the same layer test, so the list and the events cover the same colliders.
 */
#include "game/interaction/InteractableDetectorBehaviour.h"

#include "engine/content/Registration.h"
#include "engine/object/SceneObject.h"
#include "engine/physics/SphereCollider.h"
#include "game/core/EventAggregator.h"
#include "game/core/PhysicsLayerIndex.h"

YANDREL_REGISTER_COMPONENT(yandrel::InteractableDetectorBehaviour)

namespace yandrel {
namespace {

bool IsInteractable(const engine::Collider& collider) {
    return collider.object().layer() == ToInt(PhysicsLayerIndex::Interactable);
}

}  // namespace

// Switches trigger spheres only; a solid sphere on the same object keeps its state.
void InteractableDetectorBehaviour::SetVolumeEnabled(bool enabled) {
    std::vector<engine::SphereCollider*> spheres;
    object().GetComponents(spheres);
    for (auto* sphere : spheres) {
        if (sphere->isTrigger) sphere->SetEnabled(enabled);
    }
}

void InteractableDetectorBehaviour::OnEnable() {
    SetVolumeEnabled(true);
}

void InteractableDetectorBehaviour::OnDisable() {
    // While the object is being torn down the volume goes with it; only an explicit switch-off
    // needs to end its overlaps.
    if (!object().IsPendingDestroy()) SetVolumeEnabled(false);
    std::vector<engine::Handle<engine::Collider>> leaving;
    // The member is emptied before the first event goes out, so nothing a listener causes can
    // change the list this loop walks.
    leaving.swap(_inRange);
    for (const auto& collider : leaving) {
        // The handle is null for a collider destroyed since it entered; no event is raised for it.
        if (engine::Collider* c = collider.get())
            EventAggregator::OnInteractableOutOfRange.Raise(c->object());
    }
}

void InteractableDetectorBehaviour::OnTriggerEnter(engine::Collider& other) {
    if (!IsInteractable(other)) return;
    _inRange.emplace_back(&other);
    EventAggregator::OnInteractableInRange.Raise(other.object());
}

void InteractableDetectorBehaviour::OnTriggerExit(engine::Collider& other) {
    if (!IsInteractable(other)) return;
    for (auto it = _inRange.begin(); it != _inRange.end(); ++it) {
        if (it->get() == &other) {
            _inRange.erase(it);
            break;
        }
    }
    EventAggregator::OnInteractableOutOfRange.Raise(other.object());
}

}  // namespace yandrel
