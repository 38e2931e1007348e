#include "engine/reporting/Reporting.h"

#include "engine/app/PersistentDataFolder.h"
#include "engine/base/Log.h"
#include "engine/files/AtomicFile.h"
#include "engine/reporting/ActivationReporter.h"
#include "engine/reporting/AnalyticsClient.h"
#include "engine/reporting/ReportQueue.h"
#include "engine/reporting/ServiceSettings.h"

namespace engine {

void Reporting::Poll() {
    if (ReportQueue::Exists()) ReportQueue::Instance().Poll();
}

void Reporting::WithdrawConsent() {
    std::string cookieId;
    if (AnalyticsClient* client = AnalyticsClient::SharedInstance()) {
        cookieId = client->CookieId();
        client->Withdraw();
    }
    ReportQueue& queue = ReportQueue::Instance();
    queue.ForgetAnalytics();
    if (!cookieId.empty()) queue.ReplaceActivationId(cookieId, ActivationReporter::RunId());
    // Whatever this run knew: an earlier run with other settings may have left the file.
    const AtomicFile::Status removed =
        AtomicFile::Remove(PersistentDataFolder::Path() + "/" + AnalyticsClient::ID_FILE_NAME);
    if (!removed.ok) Log::Error("Reporting.WithdrawConsent(): cannot delete the cookie id: " + removed.error);
    Log::Info("Reporting.WithdrawConsent(): the analytics are off; their queue and id are deleted");
}

void Reporting::PageHidden() {
    if (ReportQueue::Exists()) ReportQueue::Instance().SendWhilePageHides();
}

void Reporting::EndOfRun() {
    AnalyticsClient::EndOfRun();
    ActivationReporter::EndOfRun();
    ReportQueue::EndOfRun();
    ServiceSettings::Reset();
}

}  // namespace engine
