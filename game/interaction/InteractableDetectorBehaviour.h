// On the player: reports interactables (bodies on the interactable layer) entering and
// leaving the sphere trigger volume on the same object. Switching the component switches the
// volume with it, which is how the tutorial turns interaction off.
#pragma once

#include "engine/object/Component.h"

namespace yandrel {

class InteractableDetectorBehaviour : public engine::Component {
protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    void SetVolumeEnabled(bool enabled);
};

}  // namespace yandrel
