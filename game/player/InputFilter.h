// Restricts taps to marked objects while any are marked (the tutorial marks its targets):
// a tap then counts only if its ray first hits a marked object or one of its descendants.
// With nothing marked every tap counts and no ray is cast. Objects are marked and cleared
// through the hub's filter events, from construction to destruction of the filter; as a
// listener of the hub it is an engine object, so the hub holds it by handle.
#pragma once

#include <vector>

#include "engine/object/Handle.h"
#include "engine/object/Object.h"
#include "game/player/InputDecorator.h"

namespace engine {
class SceneObject;
}

namespace yandrel {

class InputFilter : public InputDecorator, public engine::Object {
public:
    explicit InputFilter(std::unique_ptr<IInputListener> inputListener);
    ~InputFilter() override;
    InputFilter(const InputFilter&) = delete;
    InputFilter& operator=(const InputFilter&) = delete;

    // The wrapped source is asked first, so its bookkeeping runs whether or not the tap passes.
    bool HasJustReceivedInput() override;
    bool HasJustReceivedInputTwice() override;

    // The marked objects in marking order (for tests and tools).
    std::vector<engine::SceneObject*> MarkedObjects() const;

private:
    void MarkAsInteractable(engine::SceneObject& go);
    void ClearInteractable(engine::SceneObject& toRemove);
    bool HasInputPassedThroughFilter();

    // Handles, so an object destroyed without being cleared cannot dangle; such an entry
    // simply matches nothing any more.
    std::vector<engine::Handle<engine::SceneObject>> _interactableObjects;
};

}  // namespace yandrel
