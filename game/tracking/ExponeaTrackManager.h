// Reports gameplay events and timers to the analytics service once the player consented.
// It takes its place in the object tree now; the events themselves come with their own
// subsystem. Until then it records only that tracking was switched on, which happens only
// on the consent screen.
#pragma once

#include "engine/object/Component.h"

namespace yandrel {

class ExponeaTrackManager : public engine::Component {
public:
    ExponeaTrackManager() = default;

    // Switches tracking on for the rest of the run and starts the session (logged once).
    void InitTrackerAndStartSession();
    bool IsTracking() const { return _isTracking; }

private:
    bool _isTracking = false;
};

}  // namespace yandrel
