// Services: the outgoing queue of the game's reporting clients (analytics events and app
// activations). Adding never blocks a frame: entries wait in memory, and Poll(), once per
// frame from the frame loop, sends them and keeps the queue file up to date.
//
// - The two kinds go in two independent lanes, each with its own request under way, its own
//   retry pause and its own warnings: a failing activation service never holds the analytics
//   back, nor the other way round. Analytics events go out in batches of at most MAX_BATCH
//   commands, each activation alone.
// - A network error, a timeout, 408, 429 or a 5xx answer keeps the entries and retries after
//   a growing pause (doubling from the first retry delay up to the longest, on the monotonic
//   clock); one warning per spell of failures. Another answer that is not 2xx drops the
//   entries it carried with one log line. A 2xx answer removes exactly the entries it
//   acknowledged, and the file is rewritten at once, so they are never sent again.
// - At the end of the run a request under way gets up to QUIT_GRACE_SECONDS for its answer
//   (natively; the browser answers only between frames), so that a batch the service has just
//   taken is not sent again by the next run.
// - Persistence is switched on only after the player's consent (EnablePersistence); from then
//   on the queue lives in "analytics-queue.json" in the persistent data folder, written
//   atomically like the profile after every frame that changed it and at the end of the run,
//   so a quit, a crash or a lost connection loses nothing; the next run that switches it on
//   sends what the file held first. Before that nothing is written. ForgetAnalytics (the
//   consent withdrawn) drops every analytics entry and deletes the file.
// - At most MAX_ENTRIES entries are kept; beyond that the oldest are dropped, and the number
//   dropped is told in one log line when the spell ends (a delivery, or the end of the run).
// - Addresses and bodies are never logged; the secrets handed to AddSecret are cut out of
//   every line this queue writes.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/reporting/HttpTransport.h"

namespace engine {

class ReportQueue {
public:
    static constexpr size_t MAX_BATCH = 50;
    static constexpr size_t MAX_ENTRIES = 2000;
    // A batch sent while the page hides stays below the browser's 64 KiB keepalive limit.
    static constexpr size_t MAX_KEEPALIVE_BODY = 60 * 1024;
    static constexpr double QUIT_GRACE_SECONDS = 1.0;
    static constexpr const char* FILE_NAME = "analytics-queue.json";

    struct RetryDelays {
        double firstSeconds = 2.0;
        double longestSeconds = 300.0;
    };

    // The run's queue, made on first use; EndOfRun() writes it out and lets it go.
    static ReportQueue& Instance();
    static bool Exists();
    static void EndOfRun();

    // Tests: shorter pauses between retries (kept across runs until set again).
    static void SetRetryDelays(RetryDelays delays);
    static RetryDelays GetRetryDelays();

    // From the player's consent on: loads what earlier runs left in the queue file (ahead of
    // what is in memory, which is newer) and keeps the file from now on.
    void EnablePersistence();
    bool PersistenceEnabled() const { return persist_; }

    // The consent withdrawn: every analytics entry is dropped (a batch under way is let go, its
    // answer ignored), no more are sent, and the queue file is deleted; activations stay, in
    // memory only. Entries added afterwards as events are dropped too.
    void ForgetAnalytics();
    // Queued activations that carry `from` as their anonymous id carry `to` instead.
    void ReplaceActivationId(const std::string& from, const std::string& to);

    // Where analytics batches go (the whole batch address), and activations with their access
    // token. Entries whose kind has no address yet wait.
    void SetEventEndpoint(const std::string& batchUrl);
    void SetActivationEndpoint(const std::string& activitiesUrl, const std::string& accessToken);
    void AddSecret(const std::string& secret);

    // One analytics command, as JSON text ({"name": "customers/events", "data": {...}}).
    void AddEvent(std::string commandJson);
    // One app activation for that anonymous id.
    void AddActivation(std::string anonId);

    void Poll();
    // The page is being hidden (perhaps closed): the queue file is written and the waiting
    // analytics go out at once, with keepalive, in one batch below MAX_KEEPALIVE_BODY.
    void SendWhilePageHides();

    size_t Size() const { return entries_.size(); }
    size_t Sending() const;

    ~ReportQueue();

private:
    enum class Kind { Event, Activation };
    struct Entry {
        uint64_t seq = 0;
        Kind kind = Kind::Event;
        std::string payload;  // the command's JSON text, or the anonymous id
    };
    // One kind's sending state.
    struct Lane {
        Kind kind = Kind::Event;
        std::vector<uint64_t> inFlight;
        uint64_t ticket = 0;  // the request whose answer counts; older answers are ignored
        bool failing = false;
        int failures = 0;
        std::chrono::steady_clock::time_point nextAttempt{};
    };

    ReportQueue();
    void Add(Kind kind, std::string payload);
    bool CanStart(const Lane& lane) const;
    void StartNext(Lane& lane, bool keepalive);
    void OnAnswer(Lane& lane, const HttpResponse& response);
    void WaitForAnswers(double seconds);
    void Write();
    void Load();
    void ReportDropped();
    std::string Scrubbed(std::string text) const;
    std::string FilePath() const;
    std::string FormBody(const std::string& anonId) const;

    std::deque<Entry> entries_;
    Lane lanes_[2];
    uint64_t nextSeq_ = 1;
    bool persist_ = false;
    bool dirty_ = false;
    bool forgotten_ = false;
    size_t dropped_ = 0;
    std::string eventUrl_;
    std::string activationUrl_;
    std::string activationToken_;
    std::vector<std::string> secrets_;
    std::unique_ptr<HttpTransport> transport_;
};

}  // namespace engine
