#include "game/interaction/Interactable.h"

#include "engine/object/SceneObject.h"
#include "engine/object/World.h"
#include "engine/physics/RaycastHit.h"
#include "game/core/EventAggregator.h"
#include "game/interaction/DecisionWindowBehaviour.h"
#include "game/interaction/DialogueWindowBehaviour.h"
#include "game/player/IInputListener.h"
#include "game/player/PlayerExtensions.h"

namespace yandrel {

bool Interactable::IsAnyInteractionWindowOpen(const engine::World& world) {
    return world.FindFirst<DecisionWindowBehaviour>() || world.FindFirst<DialogueWindowBehaviour>();
}

void Interactable::OnEnable() {
    EventAggregator::OnInteractableInRange.Subscribe<&Interactable::SetInteractivity>(this);
    EventAggregator::OnInteractableOutOfRange.Subscribe<&Interactable::DisableInteractivity>(this);
}

void Interactable::OnDisable() {
    EventAggregator::OnInteractableInRange.Unsubscribe<&Interactable::SetInteractivity>(this);
    EventAggregator::OnInteractableOutOfRange.Unsubscribe<&Interactable::DisableInteractivity>(this);
}

IInputListener* Interactable::_inputListener() {
    return Extensions::GetInputListener();
}

bool Interactable::IsPartOfThisInteractable(const engine::SceneObject& detectedObject) const {
    return object().IsSelfOrAncestorOf(detectedObject);
}

void Interactable::SetInteractivity(engine::SceneObject& detectedObject) {
    if (!IsPartOfThisInteractable(detectedObject)) return;
    _isInteractable = true;
    UpdateMaterialBasedOnState();
}

void Interactable::DisableInteractivity(engine::SceneObject& detectedObject) {
    // Leaving any one collider clears it, even while another of this interactable's
    // colliders still overlaps the volume: in and out are not counted.
    if (IsPartOfThisInteractable(detectedObject)) _isInteractable = false;
}

bool Interactable::HasPlayerInteractedWithThis() const {
    IInputListener* input = _inputListener();
    if (!input || !input->HasJustReceivedInput()) return false;
    engine::RaycastHit hit;
    return Extensions::RaycastScaledPointer(*input, hit) && hit.object &&
           IsPartOfThisInteractable(*hit.object);
}

void Interactable::OnUpdate() {
    if (!HasPlayerInteractedWithThis()) return;
    IInputListener* input = _inputListener();
    if (Extensions::IsPointerOverUi(world(), *input)) return;
    if (!_isInteractable) return;
    // A window's full-screen blocker already keeps taps off the level; this also covers the
    // frame in which a window was opened and a window authored without one, so that one
    // open window can never be joined by a second.
    if (IsAnyInteractionWindowOpen(world())) return;
    StartInteraction();
}

}  // namespace yandrel
