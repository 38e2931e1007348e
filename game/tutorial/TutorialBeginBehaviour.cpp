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

IInputListener* TutorialBeginBehaviour::_inputListener() { return Extensions::GetInputListener(); }

void TutorialBeginBehaviour::OnUpdate() {
    IInputListener* input = _inputListener();
    if (!input || !input->HasJustReceivedInput() || Extensions::IsPointerOverUi(world(), *input)) return;
    engine::RaycastHit hit;
    if (!Extensions::RaycastScaledPointer(*input, hit) || !hit.object) return;
    if (hit.object->layer() != ToInt(PhysicsLayerIndex::TutorialFloor)) return;
    if (TutorialWindowBehaviour* window = _tutorialWindow.get()) {
        window->object().SetActive(true);
    } else {
        engine::Log::Error("TutorialBeginBehaviour.Update(): no tutorial window is set");
    }
    world().Destroy(&object());
}

}  // namespace yandrel
