/*
 * Switches the input filter on the same object: off at creation, on in Setup, off again in
 * Cleanup.
 */
#include "game/tutorial/TutorialClickableSetupBehaviour.h"

#include "engine/base/Log.h"
#include "engine/content/Registration.h"
#include "engine/object/SceneObject.h"
#include "game/player/InputFilterBehaviour.h"

YANDREL_REGISTER_COMPONENT(yandrel::TutorialClickableSetupBehaviour)

namespace yandrel {

void TutorialClickableSetupBehaviour::OnCreate() {
    // Looked up once and kept as a handle; each use asks it for the pointer again and checks for
    // null, so without a filter Setup and Cleanup do nothing.
    _inputFilter = object().GetComponent<InputFilterBehaviour>();
    if (InputFilterBehaviour* filter = _inputFilter.get()) {
        filter->SetEnabled(false);
    } else {
        engine::Log::Error("TutorialClickableSetupBehaviour.Awake(): " + object().Path() +
                           " has no InputFilterBehaviour");
    }
}

void TutorialClickableSetupBehaviour::Setup() {
    if (InputFilterBehaviour* filter = _inputFilter.get()) filter->SetEnabled(true);
}

void TutorialClickableSetupBehaviour::Cleanup() {
    if (InputFilterBehaviour* filter = _inputFilter.get()) filter->SetEnabled(false);
}

}  // namespace yandrel
