#include "game/tutorial/TutorialTriggerableAreaBehaviour.h"

#include "engine/content/Registration.h"
#include "engine/object/World.h"

YANDREL_REGISTER_COMPONENT(yandrel::TutorialTriggerableAreaBehaviour, YFIELD(_actionToAchieve))

namespace yandrel {

void TutorialTriggerableAreaBehaviour::OnTriggerEnter(engine::Collider&) {
    // Whatever entered: the area has one purpose.
    ReportActionDone();
    world().Destroy(&object());
}

}  // namespace yandrel
