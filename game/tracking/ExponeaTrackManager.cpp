#include "game/tracking/ExponeaTrackManager.h"

#include "engine/base/Log.h"
#include "engine/content/Registration.h"

YANDREL_REGISTER_COMPONENT(yandrel::ExponeaTrackManager)

namespace yandrel {

void ExponeaTrackManager::InitTrackerAndStartSession() {
    if (_isTracking) return;
    _isTracking = true;
    engine::Log::Info("ExponeaTrackManager.InitTrackerAndStartSession(): tracking is on, session started");
}

}  // namespace yandrel
