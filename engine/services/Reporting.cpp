/*
 * Passes the frame loop's poll to the report queue and shuts the reporting services down, clients
 * before the queue they feed.
 */
#include "engine/services/Reporting.h"

#include "engine/services/ActivationReporter.h"
#include "engine/services/AnalyticsClient.h"
#include "engine/services/ReportQueue.h"
#include "engine/services/ServiceSettings.h"

namespace engine {

void Reporting::Poll() {
    // Instance() would create a queue, so Exists() is asked first.
    if (ReportQueue::Exists()) ReportQueue::Instance().Poll();
}

void Reporting::EndOfRun() {
    AnalyticsClient::EndOfRun();
    ActivationReporter::EndOfRun();
    ReportQueue::EndOfRun();
    ServiceSettings::Reset();
}

}  // namespace engine
