// Keeps its object (the camera rig) on the object it follows, the player by default, every
// frame: position only, no offset, no smoothing. When created it publishes the projection
// scale that taps are scaled by: the stylizer's pixel scale while it pixelates, else 1.
#pragma once

#include "engine/content/Registry.h"
#include "engine/object/Component.h"
#include "engine/object/Handle.h"

namespace engine {
class SceneObject;
}

namespace yandrel {

class CameraBehaviour : public engine::Component {
    YANDREL_REFLECT
protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    void UpdatePosition();
    void PublishProjectionScale();

    engine::Handle<engine::SceneObject> _attachedObject;
};

}  // namespace yandrel
