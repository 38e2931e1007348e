// Reports gameplay events and timers to the analytics service, once the player consented.
// It sits on the app-wide holder, so it hears the track events for the whole run (it
// subscribes before any in-game component, which matters for the screen-finished event: the
// finishing screen's "screen_played" goes out before the next screen starts). Events and
// timers are processed whether or not tracking is on; without the analytics client (no
// consent yet, or no settings) they are dropped at the sending step.
#pragma once

#include <memory>
#include <string>

#include "engine/object/Component.h"
#include "game/tracking/TrackBuilder.h"
#include "game/tracking/TrackModel.h"

namespace engine {
class AnalyticsClient;
}

namespace yandrel {

class ExponeaTrackManager : public engine::Component {
public:
    ExponeaTrackManager() = default;

    // Called by the consent screen: takes the analytics client (none when the analytics are
    // not configured: tracking stays off for the run), initialises it and starts the session.
    void InitTrackerAndStartSession();
    // Called by the settings screen when the player withdraws the consent: tracking stops at
    // once, without a session end, and the analytics' queue and id are deleted
    // (engine::Reporting::WithdrawConsent). Events and timers go on being processed and dropped.
    void WithdrawConsent();

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnAppFocus(bool focused) override;
    void OnAppQuit() override;

private:
    void TrackDoubleTapSprint();
    void InitStoryStartTimer();
    void TrackStoryEnd();
    void TrackStoryQuit();
    void InitScreenStartTimer(const std::string& screenName);
    void TrackScreenFinish();
    void TrackDecisionAccept(const std::string& decisionId);
    void TrackDecisionRejection(const std::string& decisionId, const std::string& rejectionType);
    void TrackInteractableInteraction(const std::string& locaId);

    void StartTimer(const char* timerId);
    void TrackIngameEvent(const std::string& eventName, const TrackProperties* customProperties);
    void TrackIngameTimerEnd(const std::string& trackName, const char* timerId);
    engine::AnalyticsValue ScreenName() const;

    engine::AnalyticsClient* _tracker = nullptr;
    std::unique_ptr<TrackModel> _model;
};

}  // namespace yandrel
