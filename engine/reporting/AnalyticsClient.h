// Services: our client of the analytics service's public tracking interface. Its shared
// instance exists only when the project token and the API base URL are configured
// (ServiceSettings); Initialise, which the game calls only once the player has consented,
// makes the player's random cookie id (once, kept in "analytics-id" in the persistent data
// folder) and switches the queue file on. Before that nothing is sent, queued or written.
//
// Every event becomes one command of a batch
//   POST {API_BASE_URL}/track/v2/projects/{token}/batch   {"commands": [...]}
//   {"name": "customers/events", "data": {"customer_ids": {"cookie": ID},
//    "event_type": NAME, "timestamp": UNIX_SECONDS, "properties": {...}}}
// with the properties in the order given; a date-time value goes as Unix seconds with
// fractions, an absent value as null. Track never blocks: the ReportQueue sends.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

// A property value: absent, text, number or a point in time.
using AnalyticsValue = std::variant<std::monostate, std::string, double, std::chrono::system_clock::time_point>;
// Properties in the order they are to be sent.
using AnalyticsProperties = std::vector<std::pair<std::string, AnalyticsValue>>;

class AnalyticsClient {
public:
    static constexpr const char* ID_FILE_NAME = "analytics-id";

    // The run's client, or null when the analytics are not configured.
    static AnalyticsClient* SharedInstance();
    // The end of a run: the client goes (the queue is ReportQueue's to write out).
    static void EndOfRun();

    // Starts tracking with these settings; later calls change nothing.
    void Initialise(const std::string& projectToken, const std::string& appVersion, const std::string& apiBaseUrl);
    bool IsInitialised() const { return initialised_; }

    // "session_start" / "session_end" (with its "duration" in seconds on the monotonic clock).
    void StartSession();
    void EndSession();
    void Track(const std::string& eventName, const AnalyticsProperties& properties);

    // The player's cookie id; empty until Initialise or LoadCookieId, and again after Withdraw.
    const std::string& CookieId() const { return cookieId_; }
    // Reads the cookie id (or makes and keeps it) ahead of Initialise, for a player whose
    // consent is on record, so that the start-up activation carries it. Nothing is sent.
    void LoadCookieId();
    // The consent withdrawn: tracking stops at once (Track, StartSession and EndSession do
    // nothing from now on, for the rest of the run) and the cookie id is forgotten. Deleting
    // the files is Reporting::WithdrawConsent's.
    void Withdraw();

    // The command for one event as JSON text, with its time stamp given (for tests).
    static std::string CommandJson(const std::string& cookieId, const std::string& eventName,
                                   std::chrono::system_clock::time_point when, const AnalyticsProperties& properties);
    // A random identifier in the 36-character UUID form (version 4).
    static std::string RandomId();

private:
    AnalyticsClient() = default;

    bool initialised_ = false;
    bool withdrawn_ = false;
    std::string appVersion_;
    std::string cookieId_;
    std::optional<std::chrono::steady_clock::time_point> sessionStart_;
};

}  // namespace engine
