// Reports app activation at start and at every resume, whether or not the player consented to
// the analytics (engine::ActivationReporter, which stays silent when it is not configured).
#pragma once

#include "engine/object/Component.h"

namespace yandrel {

class FacebookTrackManager : public engine::Component {
public:
    FacebookTrackManager() = default;

protected:
    // The start-up activation waits for the first frame, when the game manager has read the
    // profile: a player whose consent is on record is reported with the analytics cookie id,
    // which is read here ahead of tracking. It still goes out at the end of that first frame.
    void OnUpdate() override;
    void OnAppPause(bool paused) override;

private:
    // Activates at once when the reporter is ready, else once its initialisation is done.
    void ActivateOrInitialise();
    bool IsConsentOnRecord() const;

    bool _startupReported = false;
};

}  // namespace yandrel
