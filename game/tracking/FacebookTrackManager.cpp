/*
 * Reports an activation on the first update and on each later resume. _startupReported joins the
 * two paths: OnUpdate sets it once, and OnAppPause ignores resumes until then, so an early resume
 * cannot get ahead of the start-up report.
 */
#include "game/tracking/FacebookTrackManager.h"

#include "engine/content/Registration.h"
#include "engine/object/World.h"
#include "engine/reporting/ActivationReporter.h"
#include "engine/reporting/AnalyticsClient.h"
#include "game/core/AppContext.h"
#include "game/persistence/GameManager.h"

YANDREL_REGISTER_COMPONENT(yandrel::FacebookTrackManager)

namespace yandrel {

void FacebookTrackManager::OnUpdate() {
    if (_startupReported) return;
    _startupReported = true;
    if (IsConsentOnRecord()) {
        // Requested before the activation below, so that the order is cookie id first.
        if (engine::AnalyticsClient* analytics = engine::AnalyticsClient::SharedInstance()) analytics->LoadCookieId();
    }
    ActivateOrInitialise();
}

void FacebookTrackManager::OnAppPause(bool paused) {
    if (!paused && _startupReported) ActivateOrInitialise();
}

// A missing context, game manager or profile counts as no consent.
bool FacebookTrackManager::IsConsentOnRecord() const {
    const AppContext* context = world().FindFirst<AppContext>();
    const GameManager* game = context ? context->GameManager.get() : nullptr;
    const PlayerProfileModel* profile = game ? game->PlayerProfile() : nullptr;
    return profile && profile->HasAcceptedGdpr;
}

void FacebookTrackManager::ActivateOrInitialise() {
    if (engine::ActivationReporter::IsInitialised())
        engine::ActivationReporter::ActivateApp();
    else
        engine::ActivationReporter::Initialise([] { engine::ActivationReporter::ActivateApp(); });
}

}  // namespace yandrel
