/*
 * Keeps one run's activation state and hands activations to the ReportQueue. Initialise must come
 * before ActivateApp, which otherwise drops the call. EndOfRun puts the state back to its start
 * values, so the next run reads the settings again and gets a new id.
 */
#include "engine/reporting/ActivationReporter.h"

#include "engine/base/Log.h"
#include "engine/reporting/AnalyticsClient.h"
#include "engine/reporting/ReportQueue.h"
#include "engine/reporting/ServiceSettings.h"

namespace engine {
namespace {

struct State {
    bool initialised = false;
    bool configured = false;
    std::string runId;
};

State& Current() {
    static State state;
    return state;
}

}  // namespace

bool ActivationReporter::IsInitialised() { return Current().initialised; }

void ActivationReporter::Initialise(const std::function<void()>& done) {
    State& s = Current();
    if (!s.initialised) {
        s.initialised = true;
        const ServiceSettings& settings = ServiceSettings::Current();
        s.configured = settings.ActivationConfigured();
        if (s.configured) {
            ReportQueue::Instance().SetActivationEndpoint(
                settings.activationUrl + "/" + settings.activationAppId + "/activities", settings.activationAccessToken);
        } else {
            Log::Info("ActivationReporter: no app id and app access token are configured; app activation is not reported");
        }
    }
    // Outside the block above, so a repeated call still gets its callback although the settings
    // are not read twice.
    if (done) done();
}

void ActivationReporter::ActivateApp() {
    State& s = Current();
    if (!s.initialised || !s.configured) return;
    const AnalyticsClient* analytics = AnalyticsClient::SharedInstance();
    std::string id = analytics ? analytics->CookieId() : "";
    // Covers both a missing client and a client whose cookie id is empty.
    if (id.empty()) id = RunId();
    ReportQueue::Instance().AddActivation(std::move(id));
}

const std::string& ActivationReporter::RunId() {
    State& s = Current();
    if (s.runId.empty()) s.runId = AnalyticsClient::RandomId();
    return s.runId;
}

// A reference obtained from RunId() stays bound to the same string, which is emptied here; copy
// the id if it must outlive the run.
void ActivationReporter::EndOfRun() { Current() = State{}; }

}  // namespace engine
