/*
 * Settles on a target at creation, copies its position at once and then again on each update. The
 * projection scale goes to the shared definitions only at creation, so a later change to the
 * stylizer is not picked up here.
 */
#include "game/player/CameraBehaviour.h"

#include "engine/content/Registration.h"
#include "engine/object/SceneObject.h"
#include "engine/object/World.h"
#include "engine/render/Camera.h"
#include "game/core/Constants.h"
#include "game/core/Definitions.h"
#include "game/core/Main.h"
#include "game/player/PlayerBehaviour.h"

YANDREL_REGISTER_COMPONENT(yandrel::CameraBehaviour, YFIELD(_attachedObject))

namespace yandrel {

void CameraBehaviour::OnCreate() {
    // An object that is already assigned wins; the search for a player is only the fallback.
    if (!_attachedObject) {
        if (PlayerBehaviour* player = world().FindFirst<PlayerBehaviour>()) _attachedObject = &player->object();
    }
    UpdatePosition();
    PublishProjectionScale();
}

void CameraBehaviour::OnUpdate() { UpdatePosition(); }

void CameraBehaviour::UpdatePosition() {
    // The handle is resolved on each call; while it yields nothing, the rig stays where it is.
    if (engine::SceneObject* followed = _attachedObject.get()) transform().SetPosition(followed->transform().position());
}

void CameraBehaviour::PublishProjectionScale() {
    float scale = Constants::DEFAULT_PROJECTION_SCALE;
    const engine::Stylizer* stylizer = object().GetComponentInChildren<engine::Stylizer>();
    // A stylizer that is missing, disabled or not pixelating leaves the default scale in place.
    if (stylizer && stylizer->enabled() && stylizer->pixelate) scale = stylizer->pixelScale;
    if (Definitions* definitions = Main::Definitions()) definitions->CameraProjectionScaleDefinition = scale;
}

}  // namespace yandrel
