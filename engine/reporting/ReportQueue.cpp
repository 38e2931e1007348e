/*
 * Keeps reports in one ordered queue until a service has accepted or refused them, and sends them
 * over two independent lanes, events in batches and activations one by one. Poll drives
 * everything: it delivers answers, writes the queue file if something changed, then starts a
 * request on each lane that is free. An entry stays queued while its request is under way;
 * OnAnswer removes it by sequence number or leaves it for a later attempt. The file is used only
 * after EnablePersistence, which merges in what an earlier run left, and ForgetAnalytics ends that
 * use for good. EndOfRun waits briefly for answers, saves the rest and destroys the queue.
 */
#include "engine/reporting/ReportQueue.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <nlohmann/json.hpp>
#include <span>
#include <string_view>
#include <thread>

#include "engine/app/PersistentDataFolder.h"
#include "engine/base/Log.h"
#include "engine/content/JsonText.h"
#include "engine/files/AtomicFile.h"

namespace engine {
namespace {

// A full queue of commands of a few hundred bytes each stays far below this.
constexpr size_t MAX_FILE_BYTES = 16 * 1024 * 1024;

std::unique_ptr<ReportQueue>& Slot() {
    static std::unique_ptr<ReportQueue> queue;
    return queue;
}

// Held outside the queue, so the delays set here survive EndOfRun and apply to the next instance
// too.
ReportQueue::RetryDelays& Delays() {
    static ReportQueue::RetryDelays delays;
    return delays;
}

// Percent-encodes every byte except letters, digits and - _ . ~, so a space becomes %20 and a
// two-byte UTF-8 character becomes two groups. The loop variable is unsigned so that c >> 4 stays
// within 0 to 15 for bytes above 127.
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

// No answer (0), a request timeout, too many requests and server errors may pass with time. Any
// other status outside 2xx counts as a refusal, a redirect such as 301 included, and OnAnswer
// drops the reports.
bool Retryable(int status) { return status == 0 || status == 408 || status == 429 || status >= 500; }

std::string Plural(size_t n, const char* one, const char* many) { return std::to_string(n) + " " + (n == 1 ? one : many); }

}  // namespace

ReportQueue& ReportQueue::Instance() {
    if (!Slot()) Slot().reset(new ReportQueue());
    return *Slot();
}

bool ReportQueue::Exists() { return Slot() != nullptr; }

// Lane 1 carries activations; the rest of the code uses lane 0 for events.
ReportQueue::ReportQueue() { lanes_[1].kind = Kind::Activation; }

void ReportQueue::EndOfRun() {
    if (!Slot()) return;
    ReportQueue& q = *Slot();
    // Waiting comes first, because an answer that arrives now still removes its entries before the
    // last write, and they are then not sent again by the next run.
    q.WaitForAnswers(QUIT_GRACE_SECONDS);
    q.ReportDropped();
    if (q.persist_ && q.dirty_) q.Write();
    if (!q.entries_.empty())
        Log::Info("ReportQueue: " + Plural(q.entries_.size(), "report waits", "reports wait") +
                  (q.persist_ ? " in the queue file for the next run" : " and is dropped with the run"));
    Slot().reset();
}

ReportQueue::~ReportQueue() = default;

void ReportQueue::SetRetryDelays(RetryDelays delays) { Delays() = delays; }
ReportQueue::RetryDelays ReportQueue::GetRetryDelays() { return Delays(); }

std::string ReportQueue::FilePath() const { return PersistentDataFolder::Path() + "/" + FILE_NAME; }

size_t ReportQueue::Sending() const { return lanes_[0].inFlight.size() + lanes_[1].inFlight.size(); }

// Does nothing on a second call or once ForgetAnalytics has run. Reports added earlier in the run
// stay in the queue behind the loaded ones, and marking it dirty makes the next Poll write both.
void ReportQueue::EnablePersistence() {
    if (persist_ || forgotten_) return;
    persist_ = true;
    Load();
    dirty_ = true;
}

// Drops the events, sent or not, and deletes the whole file. Activations stay queued, but in
// memory only, since persistence is off from here on and EnablePersistence will not turn it back
// on.
void ReportQueue::ForgetAnalytics() {
    forgotten_ = true;
    persist_ = false;
    dirty_ = false;
    eventUrl_.clear();
    Lane& events = lanes_[0];
    events.inFlight.clear();
    // The answer to a request still under way carries the old ticket, so the callback in StartNext
    // ignores it.
    ++events.ticket;
    events.failing = false;
    events.failures = 0;
    events.nextAttempt = {};
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.kind == Kind::Event; }),
                   entries_.end());
    const AtomicFile::Status removed = AtomicFile::Remove(FilePath());
    if (!removed.ok) Log::Error("ReportQueue: cannot delete the queue file: " + removed.error);
}

// Changes queued entries only; a request already under way has the old id in its body.
void ReportQueue::ReplaceActivationId(const std::string& from, const std::string& to) {
    for (Entry& e : entries_) {
        if (e.kind == Kind::Activation && e.payload == from) e.payload = to;
    }
}

void ReportQueue::SetEventEndpoint(const std::string& batchUrl) {
    if (!forgotten_) eventUrl_ = batchUrl;
}

void ReportQueue::SetActivationEndpoint(const std::string& activitiesUrl, const std::string& accessToken) {
    activationUrl_ = activitiesUrl;
    activationToken_ = accessToken;
    AddSecret(accessToken);
}

// An empty secret must stay out: Scrubbed would find it at every position and never finish.
void ReportQueue::AddSecret(const std::string& secret) {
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

// The text must be a complete JSON object, because it is pasted unparsed into both the batch body
// and the queue file, and Load accepts nothing but an object as a command.
void ReportQueue::AddEvent(std::string commandJson) {
    if (forgotten_) return;
    Add(Kind::Event, std::move(commandJson));
}
void ReportQueue::AddActivation(std::string anonId) { Add(Kind::Activation, std::move(anonId)); }

void ReportQueue::Add(Kind kind, std::string payload) {
    // A full queue loses its oldest entries, whatever their kind and even if they are being sent.
    // The answer to such a request then simply finds nothing to erase for them.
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

// A lane has at most one request under way, needs an address and a queued entry of its kind, and
// waits out the pause set after a failure.
bool ReportQueue::CanStart(const Lane& lane) const {
    if (!lane.inFlight.empty()) return false;
    if ((lane.kind == Kind::Event ? eventUrl_ : activationUrl_).empty()) return false;
    if (std::chrono::steady_clock::now() < lane.nextAttempt) return false;
    return std::any_of(entries_.begin(), entries_.end(), [&lane](const Entry& e) { return e.kind == lane.kind; });
}

// The order matters: answers first, as they free lanes and remove entries, then the file, so that
// with persistence on a new report is written before it is first sent.
void ReportQueue::Poll() {
    if (transport_) transport_->Poll();
    if (persist_ && dirty_) Write();
    if (entries_.empty()) return;
    for (Lane& lane : lanes_) {
        if (CanStart(lane)) StartNext(lane, false);
    }
}

// Sends one last event batch marked keepalive; activations wait for an ordinary Poll.
void ReportQueue::SendWhilePageHides() {
    if (transport_) transport_->Poll();
    if (persist_ && dirty_) Write();
    if (CanStart(lanes_[0])) StartNext(lanes_[0], true);
}

void ReportQueue::WaitForAnswers(double seconds) {
#ifdef __EMSCRIPTEN__
    // The browser answers only between frames: nothing can arrive while we wait here.
    (void)seconds;
#else
    // Only requests already started are waited for; nothing new is sent from here, and without any
    // the call returns at once.
    if (!transport_ || Sending() == 0) return;
    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds));
    while (Sending() > 0 && std::chrono::steady_clock::now() < deadline) {
        transport_->Poll();
        if (Sending() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
#endif
}

// The event list is JSON inside a form field, so its punctuation has to be encoded: the opening
// [{" becomes %5B%7B%22. The access token is added only now; the queue entry and the file hold
// just the anonymous id.
std::string ReportQueue::FormBody(const std::string& anonId) const {
    return "event=CUSTOM_APP_EVENTS&custom_events=" + FormEncode(R"([{"_eventName":"fb_mobile_activate_app"}])") +
           "&advertiser_tracking_enabled=0&application_tracking_enabled=0&anon_id=" + FormEncode(anonId) +
           "&access_token=" + FormEncode(activationToken_);
}

// Builds a request from the oldest entries of the lane's kind and notes their sequence numbers in
// inFlight. The entries themselves stay in the queue, so a failed request loses nothing.
void ReportQueue::StartNext(Lane& lane, bool keepalive) {
    auto first = std::find_if(entries_.begin(), entries_.end(), [&lane](const Entry& e) { return e.kind == lane.kind; });
    if (first == entries_.end()) return;
    HttpRequest request;
    request.method = "POST";
    if (lane.kind == Kind::Event) {
        request.url = eventUrl_;
        request.headers = {{"Content-Type", "application/json"}};
        static constexpr std::string_view kOpen = R"({"commands":[)";
        static constexpr std::string_view kClose = "]}";
        request.body = kOpen;
        for (auto it = first; it != entries_.end() && lane.inFlight.size() < MAX_BATCH; ++it) {
            if (it->kind != Kind::Event) continue;
            // The body size if this command were added, with its comma and the closing brackets.
            // With 13 opening bytes and commands of 100 bytes, the first gives 13 + 0 + 100 + 2 =
            // 115 and the second 113 + 1 + 100 + 2 = 216.
            const size_t grown = request.body.size() + (lane.inFlight.empty() ? 0 : 1) + it->payload.size() + kClose.size();
            // A keepalive batch stops before the limit; one command beyond it alone goes as an
            // ordinary request, which the browser may cut off with the page.
            if (keepalive && grown > MAX_KEEPALIVE_BODY) {
                // With keepalive off the size test no longer applies, and the batch goes on
                // filling up to MAX_BATCH.
                if (lane.inFlight.empty()) keepalive = false;
                else break;
            }
            if (!lane.inFlight.empty()) request.body += ',';
            request.body += it->payload;
            lane.inFlight.push_back(it->seq);
        }
        request.body += kClose;
        request.keepalive = keepalive;
    } else {
        request.url = activationUrl_;
        request.headers = {{"Content-Type", "application/x-www-form-urlencoded"}};
        request.body = FormBody(first->payload);
        lane.inFlight.push_back(first->seq);
    }
    if (!transport_) transport_ = HttpTransport::CreateForPlatform();
    // Each request gets its own number. If it leaves with ticket 4 and ForgetAnalytics raises the
    // lane to 5, the late answer no longer matches and changes nothing.
    const uint64_t ticket = ++lane.ticket;
    Lane* target = &lane;
    transport_->Send(request, [this, target, ticket](const HttpResponse& response) {
        if (target->ticket == ticket) OnAnswer(*target, response);
    });
}

// Frees the lane, then takes one of three ways: success erases the entries sent, a passing failure
// keeps them and sets a pause, and a refusal erases them with an error in the log.
void ReportQueue::OnAnswer(Lane& lane, const HttpResponse& response) {
    const std::vector<uint64_t> sent = std::move(lane.inFlight);
    lane.inFlight.clear();
    const char* what = lane.kind == Kind::Event ? "analytics" : "app activation";
    // Matched by sequence number, because positions shift when Add drops old entries or Load puts
    // earlier ones in front.
    const auto carried = [&sent](const Entry& e) { return std::find(sent.begin(), sent.end(), e.seq) != sent.end(); };
    const auto waiting = [this, &lane] {
        return static_cast<size_t>(
            std::count_if(entries_.begin(), entries_.end(), [&lane](const Entry& e) { return e.kind == lane.kind; }));
    };
    if (response.status >= 200 && response.status < 300) {
        entries_.erase(std::remove_if(entries_.begin(), entries_.end(), carried), entries_.end());
        if (lane.failing)
            Log::Info(std::string("ReportQueue: the ") + what + " service answers again; " +
                      Plural(waiting(), "report waits", "reports wait"));
        lane.failing = false;
        lane.failures = 0;
        lane.nextAttempt = {};
        // Drops are reported here or at the end of the run, so a long outage gives one total
        // instead of a warning for each lost report.
        ReportDropped();
        dirty_ = true;
        if (persist_) Write();  // an acknowledged batch must never go out again
        return;
    }
    if (Retryable(response.status)) {
        ++lane.failures;
        const RetryDelays d = Delays();
        // Doubles with each failure in a row up to the longest delay. With a first delay of 5 s
        // and a longest of 300 s the pauses are 5, 10, 20 and so on; the seventh would be 5 * 64 =
        // 320 and becomes 300. The exponent stops at 30 to keep the power bounded.
        const double pause = std::min(d.longestSeconds, d.firstSeconds * std::pow(2.0, std::min(lane.failures - 1, 30)));
        lane.nextAttempt = std::chrono::steady_clock::now() +
                           std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(pause));
        // Only the first failure of a row is logged; the lane stays marked as failing until a
        // success clears it.
        if (!lane.failing) {
            const std::string why =
                response.status == 0 ? response.error : "HTTP " + std::to_string(response.status);
            Log::Warning(Scrubbed(std::string("ReportQueue: the ") + what + " service could not take the reports (" +
                                  why + "); " + Plural(waiting(), "report waits", "reports wait") +
                                  " and will be sent again"));
        }
        lane.failing = true;
        return;
    }
    // Refused entries must leave the queue, or the same batch would stay at its head and hold up
    // everything behind it. The difference in size counts only those still queued.
    const size_t before = entries_.size();
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), carried), entries_.end());
    Log::Error(std::string("ReportQueue: the ") + what + " service refused " +
               Plural(before - entries_.size(), "report", "reports") + " (HTTP " + std::to_string(response.status) +
               "); they are dropped");
    dirty_ = true;
    if (persist_) Write();
}

// Rewrites the whole file from memory, entries under way included, so a run that ends before their
// answer still has them. An event goes in as it stands, being JSON already, while an activation id
// is dumped as a quoted and escaped string.
void ReportQueue::Write() {
    std::string text = R"({"entries":[)";
    bool first = true;
    for (const Entry& e : entries_) {
        if (!first) text += ',';
        first = false;
        if (e.kind == Kind::Event) {
            text += R"({"kind":"event","command":)" + e.payload + "}";
        } else {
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
    // Cleared after a failure as well; otherwise Poll would repeat the write and its error message
    // every frame.
    dirty_ = false;
}

// Reads the earlier run's file into a separate list and merges it only once the whole file has
// proved usable. No file is the normal first run; an unusable one is moved aside, and a single bad
// entry is merely skipped.
void ReportQueue::Load() {
    const std::string path = FilePath();
    AtomicFile::RemoveTemporaries(path);
    AtomicFile::ReadResult read = AtomicFile::Read(path, MAX_FILE_BYTES);
    if (read.outcome == AtomicFile::ReadResult::Outcome::NotFound) return;
    std::deque<Entry> loaded;
    size_t skipped = 0;
    bool ok = read.Ok();
    std::string why = read.error;
    if (ok) {
        // The content parser: its depth cap keeps a hostile file from running the game off the
        // stack, and ordered objects keep each event's properties in the order they were made.
        nlohmann::ordered_json json;
        const std::string_view text(reinterpret_cast<const char*>(read.bytes.data()), read.bytes.size());
        ok = JsonText::Parse(text, FILE_NAME, json, why);
        // "file: /json/path: message": the path of a deep nesting is a screenful; the line
        // and column of the message say where.
        if (!ok) {
            const size_t path = why.find(": ");
            const size_t message = path == std::string::npos ? path : why.find(": ", path + 2);
            if (message != std::string::npos) why = why.substr(message + 2);
        }
        if (ok && !(json.is_object() && json.contains("entries") && json["entries"].is_array())) {
            ok = false;
            why = "it is not a queue file";
        }
        if (ok) {
            for (const nlohmann::ordered_json& e : json["entries"]) {
                const auto kind = e.is_object() ? e.find("kind") : e.end();
                // A missing or non-text kind gives an empty name, which matches neither branch
                // below and counts as skipped.
                const std::string name = kind != e.end() && kind->is_string() ? kind->get<std::string>() : "";
                if (name == "event" && e.contains("command") && e["command"].is_object()) {
                    // Dumped without line breaks, with invalid UTF-8 replaced instead of throwing.
                    // The sequence number is assigned in the merge below.
                    loaded.push_back(Entry{0, Kind::Event,
                                           e["command"].dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace)});
                } else if (name == "activation" && e.contains("anon_id") && e["anon_id"].is_string()) {
                    loaded.push_back(Entry{0, Kind::Activation, e["anon_id"].get<std::string>()});
                } else {
                    ++skipped;
                }
            }
        }
    }
    if (!ok) {
        const AtomicFile::MoveResult moved = AtomicFile::MoveAside(path);
        Log::Error("ReportQueue: the queue file " + path + " cannot be used (" + why + "); " +
                   (moved.ok ? "kept as " + moved.movedTo : "could not move it aside: " + moved.error) +
                   ", starting with an empty queue");
        return;
    }
    if (skipped > 0)
        Log::Warning("ReportQueue: skipped " + Plural(skipped, "entry", "entries") +
                     " of the queue file that " + (skipped == 1 ? "is" : "are") + " not a report");
    // What earlier runs left is older than anything this run added.
    const size_t count = loaded.size();
    // Going backwards with push_front keeps the file's order: A, B from the file and C from this
    // run become A, B, C. B gets its number before A, which is harmless because the numbers only
    // have to be unique.
    for (auto it = loaded.rbegin(); it != loaded.rend(); ++it) {
        it->seq = nextSeq_++;
        entries_.push_front(std::move(*it));
    }
    // The merged queue can exceed the limit; the front goes first, which is the oldest part of the
    // file.
    while (entries_.size() > MAX_ENTRIES) {
        entries_.pop_front();
        ++dropped_;
    }
    if (count > 0)
        Log::Info("ReportQueue: " + Plural(count, "report", "reports") + " from an earlier run wait to be sent");
}

}  // namespace engine
