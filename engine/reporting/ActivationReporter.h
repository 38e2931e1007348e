// Services: reports that the app was started or resumed as an app event to the public
// app-events endpoint, POST {GRAPH_BASE_URL}/{app_id}/activities, form fields
// event=CUSTOM_APP_EVENTS, custom_events=[{"_eventName":"fb_mobile_activate_app"}],
// advertiser_tracking_enabled=0, application_tracking_enabled=0, anon_id and the app access
// token, through the ReportQueue. It needs the app id and the app access token
// (ServiceSettings); without them it logs once and sends nothing. It does not wait for the
// analytics consent: the anonymous id is the analytics cookie id while the player's consent
// is on record (the game reads the id before the start-up activation), otherwise, and after
// the consent is withdrawn, an identifier that lives only as long as this run.
#pragma once

#include <functional>
#include <string>

namespace engine {

class ActivationReporter {
public:
    static bool IsInitialised();
    // Reads the settings; `done` runs once initialisation is over, configured or not.
    static void Initialise(const std::function<void()>& done);
    // Queues one activation (nothing when unconfigured or not initialised).
    static void ActivateApp();
    // This run's own anonymous id (made on first use, never stored).
    static const std::string& RunId();
    static void EndOfRun();
};

}  // namespace engine
