#include "game/tutorial/TutorialBeginBehaviour.h"

#include "engine/base/Log.h"
#include "engine/content/Registration.h"
#include "engine/object/SceneObject.h"
#include "engine/object/World.h"
#include "engine/physics/RaycastHit.h"
#include "game/core/PhysicsLayerIndex.h"
#include "game/player/IInputListener.h"
#include "game/player/PlayerExtensions.h"
#include "game/tutorial/TutorialWindowBehaviour.h"

YANDREL_REGISTER_COMPONENT(yandrel::TutorialBeginBehaviour, YFIELD(_tutorialWindow))

namespace yandrel {

void TutorialBeginBehaviour::OnCreate() { _inputListener = Extensions::GetInputListener(); }

void TutorialBeginBehaviour::OnUpdate() {
    // The listener lives as long as the in-game scene; ask again in case the scene was built
    // before the in-game input existed.
    if (!_inputListener) _inputListener = Extensions::GetInputListener();
    if (!_inputListener || !_inputListener->HasJustReceivedInput() || Extensions::IsPointerOverUi(*_inputListener))
        return;
    engine::RaycastHit hit;
    if (!Extensions::RaycastScaledPointer(*_inputListener, hit) || !hit.object) return;
    if (hit.object->layer() != ToInt(PhysicsLayerIndex::TutorialFloor)) return;
    if (TutorialWindowBehaviour* window = _tutorialWindow.get()) {
        window->object().SetActive(true);
    } else {
        engine::Log::Error("TutorialBeginBehaviour.Update(): no tutorial window is set");
    }
    world().Destroy(&object());
}

}  // namespace yandrel
