/*
 * Turns gameplay events into analytics calls while the component is enabled. Plain events go
 * through TrackIngameEvent; timed ones come in pairs, where StartTimer stores a start time under a
 * timer id and TrackIngameTimerEnd takes it out again and reports the duration. Both end at
 * _tracker, which is null until a client is taken and again after consent is withdrawn, so each
 * use depends on a null check. _model is used without one, so OnCreate must run before the first
 * event arrives.
 */
#include "game/tracking/ExponeaTrackManager.h"

#include "engine/app/Application.h"
#include "engine/base/Log.h"
#include "engine/content/Registration.h"
#include "engine/reporting/AnalyticsClient.h"
#include "engine/reporting/Reporting.h"
#include "game/core/Constants.h"
#include "game/core/EventAggregator.h"
#include "game/tracking/TrackTimerId.h"

YANDREL_REGISTER_COMPONENT(yandrel::ExponeaTrackManager)

namespace yandrel {

void ExponeaTrackManager::InitTrackerAndStartSession() {
    if (_tracker) return;  // one session start per run, however often the screen asks
    _tracker = engine::AnalyticsClient::SharedInstance();
    // _tracker stays null here, so a later call tries again.
    if (!_tracker) {
        engine::Log::Info(
            "ExponeaTrackManager.InitTrackerAndStartSession(): the analytics are not configured; tracking stays off");
        return;
    }
    _tracker->Initialise(Constants::INFINARIO_TOKEN(), engine::Application::Version(), Constants::API_BASE_URL());
    _tracker->StartSession();
    engine::Log::Info("ExponeaTrackManager.InitTrackerAndStartSession(): tracking is on, session started");
}

void ExponeaTrackManager::WithdrawConsent() {
    // Cleared first, so no later event, focus change or quit reaches the client. The pointer is
    // not owned, so nothing is deleted by this, and a later InitTrackerAndStartSession sets
    // tracking up anew.
    _tracker = nullptr;
    engine::Reporting::WithdrawConsent();
    engine::Log::Info("ExponeaTrackManager.WithdrawConsent(): tracking is off");
}

void ExponeaTrackManager::OnCreate() { _model = std::make_unique<TrackModel>(); }

// Every subscription here needs its twin in OnDisable with the same handler, since each one
// registers this object's address. OnScreenFinished sits on EventAggregator itself, not in
// TrackEvents.
void ExponeaTrackManager::OnEnable() {
    auto& track = EventAggregator::TrackEvents;
    track.OnSprintUsed.Subscribe<&ExponeaTrackManager::TrackDoubleTapSprint>(this);
    track.OnStoryStarted.Subscribe<&ExponeaTrackManager::InitStoryStartTimer>(this);
    track.OnStoryEnded.Subscribe<&ExponeaTrackManager::TrackStoryEnd>(this);
    track.OnStoryQuit.Subscribe<&ExponeaTrackManager::TrackStoryQuit>(this);
    track.OnScreenStarted.Subscribe<&ExponeaTrackManager::InitScreenStartTimer>(this);
    EventAggregator::OnScreenFinished.Subscribe<&ExponeaTrackManager::TrackScreenFinish>(this);
    track.OnDecisionAccepted.Subscribe<&ExponeaTrackManager::TrackDecisionAccept>(this);
    track.OnDecisionRejected.Subscribe<&ExponeaTrackManager::TrackDecisionRejection>(this);
    track.OnInteractableInteractionStarted.Subscribe<&ExponeaTrackManager::TrackInteractableInteraction>(
        this);
}

void ExponeaTrackManager::OnDisable() {
    auto& track = EventAggregator::TrackEvents;
    track.OnSprintUsed.Unsubscribe<&ExponeaTrackManager::TrackDoubleTapSprint>(this);
    track.OnStoryStarted.Unsubscribe<&ExponeaTrackManager::InitStoryStartTimer>(this);
    track.OnStoryEnded.Unsubscribe<&ExponeaTrackManager::TrackStoryEnd>(this);
    track.OnStoryQuit.Unsubscribe<&ExponeaTrackManager::TrackStoryQuit>(this);
    track.OnScreenStarted.Unsubscribe<&ExponeaTrackManager::InitScreenStartTimer>(this);
    EventAggregator::OnScreenFinished.Unsubscribe<&ExponeaTrackManager::TrackScreenFinish>(this);
    track.OnDecisionAccepted.Unsubscribe<&ExponeaTrackManager::TrackDecisionAccept>(this);
    track.OnDecisionRejected.Unsubscribe<&ExponeaTrackManager::TrackDecisionRejection>(this);
    track.OnInteractableInteractionStarted.Unsubscribe<&ExponeaTrackManager::TrackInteractableInteraction>(
        this);
}

// Sessions follow the focus: losing it ends one, regaining it starts the next. Gameplay timers are
// not touched, and before consent nothing happens.
void ExponeaTrackManager::OnAppFocus(bool focused) {
    if (!_tracker) return;
    if (focused)
        _tracker->StartSession();
    else
        _tracker->EndSession();
}

void ExponeaTrackManager::OnAppQuit() {
    if (_tracker) _tracker->EndSession();
}

void ExponeaTrackManager::OnDestroy() {
    if (_tracker) _tracker->EndSession();
    _tracker = nullptr;
}

void ExponeaTrackManager::TrackDoubleTapSprint() { TrackIngameEvent("double_tap_sprint_detected", nullptr); }

void ExponeaTrackManager::InitStoryStartTimer() { StartTimer(TrackTimerId::STORY_START); }

// Shares its timer with TrackStoryQuit. Whichever comes first removes the timer, so the other
// would only log a warning and send nothing.
void ExponeaTrackManager::TrackStoryEnd() { TrackIngameTimerEnd("story_end", TrackTimerId::STORY_START); }

void ExponeaTrackManager::TrackStoryQuit() {
    TrackIngameTimerEnd("story_quit", TrackTimerId::STORY_START);
    // The screen was left unfinished, so its timer is dropped without a report; otherwise a later
    // finish without its own start would be measured from this old one. Erasing a timer that isn't
    // running does nothing.
    _model->BeginTimers.erase(TrackTimerId::SCREEN_PLAYED);
}

// Overwrites both the timer and the name, so the previous screen's finish must be handled before
// this. The name is never cleared, and events after a screen's end still carry it.
void ExponeaTrackManager::InitScreenStartTimer(const std::string& screenName) {
    StartTimer(TrackTimerId::SCREEN_PLAYED);
    _model->CurrentIngameScreen = screenName;
}

void ExponeaTrackManager::TrackScreenFinish() { TrackIngameTimerEnd("screen_played", TrackTimerId::SCREEN_PLAYED); }

void ExponeaTrackManager::TrackDecisionAccept(const std::string& decisionId) {
    // May live on the stack: TrackBuilder copies the pairs before the call returns.
    const TrackProperties custom = {{"decision_name", decisionId}};
    TrackIngameEvent("decision_accepted", &custom);
}

void ExponeaTrackManager::TrackDecisionRejection(const std::string& decisionId, const std::string& rejectionType) {
    const TrackProperties custom = {{"decision_name", decisionId}, {"rejection_type", rejectionType}};
    TrackIngameEvent("decision_rejected", &custom);
}

void ExponeaTrackManager::TrackInteractableInteraction(const std::string& locaId) {
    const TrackProperties custom = {{"dialogue_loca_id", locaId}};
    TrackIngameEvent("dialogue_interaction_detected", &custom);
}

void ExponeaTrackManager::StartTimer(const char* timerId) {
    // A timer started again while running starts anew; the flows of the story never do it.
    _model->BeginTimers[timerId] = TrackTime::Now();
}

engine::AnalyticsValue ExponeaTrackManager::ScreenName() const {
    // Before the first screen the property is still sent along, with an absent value, so the key
    // is present in every event.
    if (!_model->CurrentIngameScreen) return std::monostate{};
    return *_model->CurrentIngameScreen;
}

// The custom pairs are added last, and TrackBuilder keeps the first value of a key, so they cannot
// replace the version, timestamp or screen name. Null adds none.
void ExponeaTrackManager::TrackIngameEvent(const std::string& eventName, const TrackProperties* customProperties) {
    TrackProperties properties = TrackBuilder()
                                     .AddVersion(engine::Application::Version())
                                     .AddCurrentTimestamp()
                                     .Add("screen_name", ScreenName())
                                     .Add(customProperties)
                                     .Build();
    if (_tracker) _tracker->Track(eventName, properties);
}

void ExponeaTrackManager::TrackIngameTimerEnd(const std::string& trackName, const char* timerId) {
    const auto found = _model->BeginTimers.find(timerId);
    if (found == _model->BeginTimers.end()) {
        // Not in the story's flows (a finish without a start); nothing to measure.
        engine::Log::Warning("ExponeaTrackManager.TrackIngameTimerEnd(): the timer " + std::string(timerId) +
                             " is not running; \"" + trackName + "\" is not reported");
        return;
    }
    // A copy, so that it does not depend on the map entry erased below.
    const TrackTime begin = found->second;
    // The two times are wall-clock text, while the duration comes from the monotonic clock. If a
    // screen starts at 12:00:00 and the clock is set back one hour during its 90 seconds, end_time
    // reads 11:01:30 but total_seconds is still about 90.
    TrackProperties properties = TrackBuilder()
                                     .AddVersion(engine::Application::Version())
                                     .Add("begin_time", begin.local)
                                     .Add("end_time", std::chrono::system_clock::now())
                                     .AddTotalSecondsFrom(begin)
                                     .Add("screen_name", ScreenName())
                                     .Build();
    // Removed even when there is no tracker, so one start gives at most one report and a timer
    // begun before consent does not linger after its end.
    _model->BeginTimers.erase(found);
    if (_tracker) _tracker->Track(trackName, properties);
}

}  // namespace yandrel
