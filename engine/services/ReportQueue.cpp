/*
 * Holds reports in memory, oldest first, and sends them over HTTP with at most one request under
 * way. Adding a report only appends it; Poll writes changes to the queue file, if persistence is
 * on, and starts the next request once any retry pause is over. OnAnswer then removes the reports
 * that were sent or leaves them for another try. Reports are matched by sequence number, not
 * position, because the queue can change while a request is out. EndOfRun does the last write and
 * destroys the instance, so references to it end there.
 */
#include "engine/services/ReportQueue.h"

#include <algorithm>
#include <cctype>
#include <span>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/services/AtomicFile.h"
#include "engine/services/PersistentDataFolder.h"

namespace engine {
namespace {

// A full queue of commands of a few hundred bytes each stays far below this.
constexpr size_t MAX_FILE_BYTES = 16 * 1024 * 1024;

std::unique_ptr<ReportQueue>& Slot() {
    static std::unique_ptr<ReportQueue> queue;
    return queue;
}

// Kept outside the queue object, so the delays can be set before a queue exists and outlast
// EndOfRun.
ReportQueue::RetryDelays& Delays() {
    static ReportQueue::RetryDelays delays;
    return delays;
}

// Percent-encodes every byte outside the unreserved set, so "a b" becomes "a%20b" and "{" becomes
// "%7B". The loop variable is unsigned because a negative char would be invalid for isalnum() and
// would index before the start of `hex`.
std::string FormEncode(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// Status 0 means that no HTTP answer came; 408, 429 and the 5xx codes are temporary by definition.
// Any other status outside 2xx makes OnAnswer drop the reports.
bool Retryable(int status) { return status == 0 || status == 408 || status == 429 || status >= 500; }

std::string Plural(size_t n, const char* one, const char* many) { return std::to_string(n) + " " + (n == 1 ? one : many); }

}  // namespace

ReportQueue& ReportQueue::Instance() {
    if (!Slot()) Slot().reset(new ReportQueue());
    return *Slot();
}

// Lets a caller ask without creating the queue, which Instance() would do.
bool ReportQueue::Exists() { return Slot() != nullptr; }

void ReportQueue::EndOfRun() {
    if (!Slot()) return;
    ReportQueue& q = *Slot();
    // The count of dropped reports goes away with the object, so it is logged first. Reports in an
    // unanswered request are still in entries_, so they are written and counted as waiting.
    q.ReportDropped();
    if (q.persist_ && q.dirty_) q.Write();
    if (!q.entries_.empty())
        Log::Info("ReportQueue: " + Plural(q.entries_.size(), "report waits", "reports wait") +
                  (q.persist_ ? " in the queue file for the next run" : " and is dropped with the run (no consent)"));
    Slot().reset();
}

ReportQueue::~ReportQueue() = default;

void ReportQueue::SetRetryDelays(RetryDelays delays) { Delays() = delays; }
ReportQueue::RetryDelays ReportQueue::GetRetryDelays() { return Delays(); }

std::string ReportQueue::FilePath() const { return PersistentDataFolder::Path() + "/" + FILE_NAME; }

// Until this call reports live only in memory. Load puts those of earlier runs in front of them,
// and the dirty mark makes the next Poll write the merged queue. Later calls do nothing.
void ReportQueue::EnablePersistence() {
    if (persist_) return;
    persist_ = true;
    Load();
    dirty_ = true;
}

// While the address is empty, events stay queued and StartNext passes over them.
void ReportQueue::SetEventEndpoint(const std::string& batchUrl) { eventUrl_ = batchUrl; }

void ReportQueue::SetActivationEndpoint(const std::string& activitiesUrl, const std::string& accessToken) {
    activationUrl_ = activitiesUrl;
    activationToken_ = accessToken;
    AddSecret(accessToken);
}

void ReportQueue::AddSecret(const std::string& secret) {
    // An empty secret would match at every position and keep the loop in Scrubbed from ending.
    if (!secret.empty() && std::find(secrets_.begin(), secrets_.end(), secret) == secrets_.end())
        secrets_.push_back(secret);
}

std::string ReportQueue::Scrubbed(std::string text) const {
    for (const std::string& secret : secrets_) {
        for (size_t at = text.find(secret); at != std::string::npos; at = text.find(secret, at))
            text.replace(at, secret.size(), "[secret]");
    }
    return text;
}

// The text must be one complete JSON object: StartNext and Write paste it in unchanged, and a
// malformed one would make the whole queue file unreadable for Load.
void ReportQueue::AddEvent(std::string commandJson) { Add(Kind::Event, std::move(commandJson)); }
void ReportQueue::AddActivation(std::string anonId) { Add(Kind::Activation, std::move(anonId)); }

void ReportQueue::Add(Kind kind, std::string payload) {
    // Makes room by dropping the oldest reports. One of them may be in the current request; its
    // number then simply matches nothing when the answer arrives.
    while (entries_.size() >= MAX_ENTRIES) {
        entries_.pop_front();
        ++dropped_;
    }
    entries_.push_back(Entry{nextSeq_++, kind, std::move(payload)});
    dirty_ = true;
}

void ReportQueue::ReportDropped() {
    if (dropped_ == 0) return;
    Log::Warning("ReportQueue: the queue was full (" + std::to_string(MAX_ENTRIES) + " reports); dropped the " +
                 Plural(dropped_, "oldest report", "oldest reports"));
    dropped_ = 0;
}

void ReportQueue::Poll() {
    // The transport goes first, so an answer handled during this call has already emptied
    // inFlight_ and the next request can start in the same frame.
    if (transport_) transport_->Poll();
    if (persist_ && dirty_) Write();
    if (entries_.empty() || !inFlight_.empty()) return;
    if (std::chrono::steady_clock::now() < nextAttempt_) return;
    StartNext();
}

// The variable parts are encoded so that a "&" or "=" inside them cannot start another form field.
std::string ReportQueue::FormBody(const std::string& anonId) const {
    return "event=CUSTOM_APP_EVENTS&custom_events=" + FormEncode(R"([{"_eventName":"fb_mobile_activate_app"}])") +
           "&advertiser_tracking_enabled=0&application_tracking_enabled=0&anon_id=" + FormEncode(anonId) +
           "&access_token=" + FormEncode(activationToken_);
}

void ReportQueue::StartNext() {
    // The oldest entry whose kind has an address decides what goes next.
    auto first = std::find_if(entries_.begin(), entries_.end(), [this](const Entry& e) {
        return e.kind == Kind::Event ? !eventUrl_.empty() : !activationUrl_.empty();
    });
    if (first == entries_.end()) return;
    HttpRequest request;
    request.method = "POST";
    inFlightKind_ = first->kind;
    if (first->kind == Kind::Event) {
        request.url = eventUrl_;
        request.headers = {{"Content-Type", "application/json"}};
        request.body = R"({"commands":[)";
        // Collects events from the whole queue and steps over activations. With event 1,
        // activation 2 and event 3 waiting, events 1 and 3 share a request and the activation goes
        // in a later one.
        for (auto it = first; it != entries_.end() && inFlight_.size() < MAX_BATCH; ++it) {
            if (it->kind != Kind::Event) continue;
            // Poll calls this only with inFlight_ empty, so the list also tells whether a comma is
            // needed and how full the batch is.
            if (!inFlight_.empty()) request.body += ',';
            request.body += it->payload;
            inFlight_.push_back(it->seq);
        }
        request.body += "]}";
    } else {
        request.url = activationUrl_;
        request.headers = {{"Content-Type", "application/x-www-form-urlencoded"}};
        request.body = FormBody(first->payload);
        inFlight_.push_back(first->seq);
    }
    if (!transport_) transport_ = HttpTransport::CreateForPlatform();
    // The sent numbers are recorded before this call, so OnAnswer finds them however soon the
    // answer comes.
    transport_->Send(request, [this](const HttpResponse& response) { OnAnswer(response); });
}

void ReportQueue::OnAnswer(const HttpResponse& response) {
    // The list is emptied whatever the answer, since Poll sends nothing while it holds a number.
    // The clear() is there because a moved-from vector has no guaranteed content.
    const std::vector<uint64_t> sent = std::move(inFlight_);
    inFlight_.clear();
    const char* what = inFlightKind_ == Kind::Event ? "analytics" : "app activation";
    const auto carried = [&sent](const Entry& e) { return std::find(sent.begin(), sent.end(), e.seq) != sent.end(); };
    if (response.status >= 200 && response.status < 300) {
        entries_.erase(std::remove_if(entries_.begin(), entries_.end(), carried), entries_.end());
        if (failing_)
            Log::Info(std::string("ReportQueue: the ") + what + " service answers again; " +
                      Plural(entries_.size(), "report waits", "reports wait"));
        failing_ = false;
        failures_ = 0;
        // A default time point lies in the past, so the next Poll may send at once.
        nextAttempt_ = {};
        ReportDropped();
        dirty_ = true;
        if (persist_) Write();  // an acknowledged batch must never go out again
        return;
    }
    if (Retryable(response.status)) {
        ++failures_;
        const RetryDelays d = Delays();
        // The pause doubles with each failure in a row up to the longest: with 5 and 60 seconds it
        // runs 5, 10, 20, 40, 60. Capping the exponent at 30 keeps the power finite however long
        // the service stays away.
        const double pause = std::min(d.longestSeconds, d.firstSeconds * std::pow(2.0, std::min(failures_ - 1, 30)));
        nextAttempt_ = std::chrono::steady_clock::now() +
                       std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(pause));
        // Only the first failure in a row is logged; the retries after it stay silent until a
        // success clears failing_.
        if (!failing_) {
            const std::string why =
                response.status == 0 ? response.error : "HTTP " + std::to_string(response.status);
            Log::Warning(Scrubbed(std::string("ReportQueue: the ") + what + " service could not take the reports (" +
                                  why + "); " + Plural(entries_.size(), "report waits", "reports wait") +
                                  " and will be sent again"));
        }
        failing_ = true;
        return;
    }
    const size_t before = entries_.size();
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), carried), entries_.end());
    // The difference in size counts what was really removed, leaving out reports that a full queue
    // had already pushed out.
    Log::Error(std::string("ReportQueue: the ") + what + " service refused " +
               Plural(before - entries_.size(), "report", "reports") + " (HTTP " + std::to_string(response.status) +
               "); they are dropped");
    dirty_ = true;
    if (persist_) Write();
}

void ReportQueue::Write() {
    std::string text = R"({"entries":[)";
    bool first = true;
    for (const Entry& e : entries_) {
        if (!first) text += ',';
        first = false;
        if (e.kind == Kind::Event) {
            text += R"({"kind":"event","command":)" + e.payload + "}";
        } else {
            // The id is plain text, so it goes through the JSON library for quotes and escapes,
            // while an event's payload is JSON already.
            text += R"({"kind":"activation","anon_id":)" + nlohmann::json(e.payload).dump() + "}";
        }
    }
    text += "]}\n";
    const AtomicFile::Status status =
        AtomicFile::Write(FilePath(), std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
    if (!status.ok) {
        // Kept in memory and tried again after the next change.
        Log::Error("ReportQueue: cannot write the queue file: " + status.error);
    }
    dirty_ = false;
}

void ReportQueue::Load() {
    const std::string path = FilePath();
    AtomicFile::RemoveTemporaries(path);
    AtomicFile::ReadResult read = AtomicFile::Read(path, MAX_FILE_BYTES);
    if (read.outcome == AtomicFile::ReadResult::Outcome::NotFound) return;
    std::deque<Entry> loaded;
    bool ok = read.Ok();
    std::string why = read.error;
    if (ok) {
        // With exceptions turned off, a syntax error yields a discarded value, which fails the
        // is_object() test below.
        const nlohmann::json json = nlohmann::json::parse(read.bytes.begin(), read.bytes.end(), nullptr, false);
        ok = json.is_object() && json.contains("entries") && json["entries"].is_array();
        why = "it is not a queue file";
        if (ok) {
            for (const nlohmann::json& e : json["entries"]) {
                const std::string kind = e.is_object() ? e.value("kind", "") : "";
                if (kind == "event" && e.contains("command") && e["command"].is_object()) {
                    // The 0 is a placeholder; the real number is given when the entry joins the
                    // queue below.
                    loaded.push_back(Entry{0, Kind::Event, e["command"].dump()});
                } else if (kind == "activation" && e.contains("anon_id") && e["anon_id"].is_string()) {
                    loaded.push_back(Entry{0, Kind::Activation, e["anon_id"].get<std::string>()});
                } else {
                    Log::Warning("ReportQueue: skipped an entry of the queue file that is not a report");
                }
            }
        }
    }
    if (!ok) {
        // The unusable file is moved away because the next Write would otherwise replace it.
        const AtomicFile::MoveResult moved = AtomicFile::MoveAside(path);
        Log::Error("ReportQueue: the queue file " + path + " cannot be used (" + why + "); " +
                   (moved.ok ? "kept as " + moved.movedTo : "could not move it aside: " + moved.error) +
                   ", starting with an empty queue");
        return;
    }
    // What earlier runs left is older than anything this run added.
    const size_t count = loaded.size();
    // Walking backwards while pushing to the front keeps the file's order: loaded A, B before a
    // queued C gives A, B, C. B gets a lower number than A, which does no harm because numbers
    // only identify entries and never order them.
    for (auto it = loaded.rbegin(); it != loaded.rend(); ++it) {
        it->seq = nextSeq_++;
        entries_.push_front(std::move(*it));
    }
    while (entries_.size() > MAX_ENTRIES) {
        entries_.pop_front();
        ++dropped_;
    }
    if (count > 0)
        Log::Info("ReportQueue: " + Plural(count, "report", "reports") + " from an earlier run wait to be sent");
}

}  // namespace engine
