// Reports app activation at start and at every resume, whether or not the player consented to
// the analytics (engine::ActivationReporter, which stays silent when it is not configured).
#pragma once

#include "engine/object/Component.h"

namespace yandrel {

class FacebookTrackManager : public engine::Component {
public:
    FacebookTrackManager() = default;

protected:
    void OnCreate() override;
    void OnAppPause(bool paused) override;

private:
    // Activates at once when the reporter is ready, else once its initialisation is done.
    void ActivateOrInitialise();
};

}  // namespace yandrel
