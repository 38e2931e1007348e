#include "game/tracking/FacebookTrackManager.h"

#include "engine/content/Registration.h"
#include "engine/services/ActivationReporter.h"

YANDREL_REGISTER_COMPONENT(yandrel::FacebookTrackManager)

namespace yandrel {

void FacebookTrackManager::OnCreate() { ActivateOrInitialise(); }

void FacebookTrackManager::OnAppPause(bool paused) {
    if (!paused) ActivateOrInitialise();
}

void FacebookTrackManager::ActivateOrInitialise() {
    if (engine::ActivationReporter::IsInitialised())
        engine::ActivationReporter::ActivateApp();
    else
        engine::ActivationReporter::Initialise([] { engine::ActivationReporter::ActivateApp(); });
}

}  // namespace yandrel
