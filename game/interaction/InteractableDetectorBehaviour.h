// On the player: reports interactables (colliders on the interactable layer) entering and
// leaving the sphere trigger volume on the same object. Switching the component switches the
// volume with it, which is how the tutorial turns interaction off: switched off, every
// interactable in range leaves it; switched on again, those still near enter once more.
#pragma once

#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Handle.h"

namespace yandrel {

class InteractableDetectorBehaviour : public engine::Component {
protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    void SetVolumeEnabled(bool enabled);

    // The interactable colliders inside the volume, one entry per enter not yet left. The
    // engine delivers leave events to enabled components only, and the volume goes off after
    // this component did, so switching off reports these leaves itself.
    std::vector<engine::Handle<engine::Collider>> _inRange;
};

}  // namespace yandrel
