/*
 * Asks the wrapped source for a tap first and, while marks exist, casts the tap's ray and compares
 * the object it hits with them. Single and double taps share one test and one list of marks, which
 * changes only through the two hub events. Position and ContinuesRun come straight from the base
 * class, unfiltered.
 */
#include "game/player/InputFilter.h"

#include "engine/base/Log.h"
#include "engine/object/Object.h"
#include "engine/object/SceneObject.h"
#include "engine/physics/Physics.h"
#include "game/core/EventAggregator.h"
#include "game/player/PlayerExtensions.h"

namespace yandrel {

InputFilter::InputFilter(std::unique_ptr<IInputListener> inputListener) : InputDecorator(std::move(inputListener)) {
    EventAggregator::OnFilteredObjectSet.Subscribe<&InputFilter::MarkAsInteractable>(this);
    EventAggregator::OnFilteredObjectCleared.Subscribe<&InputFilter::ClearInteractable>(this);
}

InputFilter::~InputFilter() {
    EventAggregator::OnFilteredObjectSet.Unsubscribe<&InputFilter::MarkAsInteractable>(this);
    EventAggregator::OnFilteredObjectCleared.Unsubscribe<&InputFilter::ClearInteractable>(this);
}

bool InputFilter::HasJustReceivedInput() {
    return _InputListener->HasJustReceivedInput() && HasInputPassedThroughFilter();
}

bool InputFilter::HasJustReceivedInputTwice() {
    return _InputListener->HasJustReceivedInputTwice() && HasInputPassedThroughFilter();
}

// An entry whose object has been destroyed comes out as null, so callers must check each pointer.
std::vector<engine::SceneObject*> InputFilter::MarkedObjects() const {
    std::vector<engine::SceneObject*> out;
    for (const auto& h : _interactableObjects) out.push_back(h.get());
    return out;
}

void InputFilter::MarkAsInteractable(engine::SceneObject& go) { _interactableObjects.emplace_back(&go); }

// Removes one entry per call: after marking A, B, A, clearing A leaves B, A, and A still accepts
// taps.
void InputFilter::ClearInteractable(engine::SceneObject& toRemove) {
    for (auto it = _interactableObjects.begin(); it != _interactableObjects.end(); ++it) {
        if (it->get() == &toRemove) {
            _interactableObjects.erase(it);
            return;
        }
    }
    engine::Log::Error("InputFilter.ClearInteractable(): Attempt to remove not-contained GameObject.");
}

// Raises the hit event on each call that matches a mark, so asking both tap questions about one
// press can raise it twice.
bool InputFilter::HasInputPassedThroughFilter() {
    if (_interactableObjects.empty()) return true;
    engine::RaycastHit hit;
    if (!Extensions::RaycastScaledPointer(*_InputListener, hit)) return false;
    engine::SceneObject* hitObject = hit.object;
    for (const auto& marked : _interactableObjects) {
        const engine::SceneObject* m = marked.get();
        if (m && m->IsSelfOrAncestorOf(*hitObject)) {
            EventAggregator::OnFilteredObjectHit.Raise(*hitObject);
            return true;
        }
    }
    return false;
}

}  // namespace yandrel
