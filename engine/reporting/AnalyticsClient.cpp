/*
 * Turns tracked events into JSON commands and passes them to the ReportQueue, tagged with an
 * anonymous cookie id kept in a file between runs. SharedInstance makes the client only when the
 * settings configure analytics; Initialise then loads the id and sets up the queue, and until that
 * has happened Track and the session calls do nothing. Withdraw turns tracking off for the
 * lifetime of the client object. EndOfRun destroys that object, so pointers from SharedInstance
 * must not be kept across it.
 */
#include "engine/reporting/AnalyticsClient.h"

#include <cmath>
#include <cstdio>
#include <span>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>

#include "engine/app/PersistentDataFolder.h"
#include "engine/base/Log.h"
#include "engine/files/AtomicFile.h"
#include "engine/reporting/ReportQueue.h"
#include "engine/reporting/ServiceSettings.h"

namespace engine {
namespace {

struct Shared {
    std::unique_ptr<AnalyticsClient> client;
    // Set once the settings have been consulted, so that a null client can mean "not configured"
    // and is not looked up again on each call.
    bool looked = false;
};

Shared& State() {
    static Shared shared;
    return shared;
}

// Keeps the fraction: a time 1500 ms after the epoch gives 1.5.
double UnixSeconds(std::chrono::system_clock::time_point when) {
    return std::chrono::duration<double>(when.time_since_epoch()).count();
}

nlohmann::ordered_json ToJson(const AnalyticsValue& value) {
    struct Visitor {
        nlohmann::ordered_json operator()(std::monostate) const { return nullptr; }
        nlohmann::ordered_json operator()(const std::string& text) const { return text; }
        nlohmann::ordered_json operator()(double number) const {
            // JSON has no NaN or infinity; such a value goes as absent.
            if (!std::isfinite(number)) return nullptr;
            return number;
        }
        nlohmann::ordered_json operator()(std::chrono::system_clock::time_point when) const { return UnixSeconds(when); }
    };
    return std::visit(Visitor{}, value);
}

}  // namespace

AnalyticsClient* AnalyticsClient::SharedInstance() {
    Shared& s = State();
    if (!s.looked) {
        s.looked = true;
        if (ServiceSettings::Current().AnalyticsConfigured()) s.client.reset(new AnalyticsClient());
    }
    return s.client.get();
}

void AnalyticsClient::EndOfRun() {
    State().client.reset();
    State().looked = false;
}

void AnalyticsClient::Initialise(const std::string& projectToken, const std::string& appVersion,
                                 const std::string& apiBaseUrl) {
    // A second call changes nothing, and after Withdraw the client cannot be started again.
    if (initialised_ || withdrawn_) return;
    if (projectToken.empty() || apiBaseUrl.empty()) {
        Log::Error("AnalyticsClient.Initialise(): no project token or API base URL; tracking stays off");
        return;
    }
    initialised_ = true;
    appVersion_ = appVersion;
    // The id has to be in place before events are tracked, because Track copies cookieId_ into
    // each command.
    LoadCookieId();
    ReportQueue& queue = ReportQueue::Instance();
    queue.AddSecret(projectToken);
    // Trailing slashes are dropped so the joined path has exactly one: base "B//" with token "T"
    // gives "B/track/v2/projects/T/batch".
    std::string base = apiBaseUrl;
    while (!base.empty() && base.back() == '/') base.pop_back();
    queue.SetEventEndpoint(base + "/track/v2/projects/" + projectToken + "/batch");
    queue.EnablePersistence();
}

// Clearing initialised_ stops Track, StartSession and EndSession, while withdrawn_ blocks both
// Initialise and LoadCookieId from bringing an id back.
void AnalyticsClient::Withdraw() {
    withdrawn_ = true;
    initialised_ = false;
    cookieId_.clear();
    sessionStart_.reset();
}

// Keeps an id that is already loaded, otherwise takes the one in the file, and makes and writes a
// new one when the file is missing, unreadable or holds something else.
void AnalyticsClient::LoadCookieId() {
    if (withdrawn_ || !cookieId_.empty()) return;
    const std::string path = PersistentDataFolder::Path() + "/" + ID_FILE_NAME;
    AtomicFile::ReadResult read = AtomicFile::Read(path, 1024);
    if (read.Ok()) {
        std::string text(read.bytes.begin(), read.bytes.end());
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
        // The check runs after trailing line ends and spaces are trimmed, since the file is
        // written with a final newline.
        if (ServiceSettings::IsUuidText(text)) {
            cookieId_ = text;
            return;
        }
        Log::Warning("AnalyticsClient: " + path + " holds no identifier; a new one is made");
    } else if (read.outcome != AtomicFile::ReadResult::Outcome::NotFound) {
        // A missing file is the normal first start and is not logged; other read failures are.
        Log::Warning("AnalyticsClient: cannot read " + path + " (" + read.error + "); a new identifier is made");
    }
    cookieId_ = RandomId();
    const std::string text = cookieId_ + "\n";
    const AtomicFile::Status status =
        AtomicFile::Write(path, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
    // A failed write is not fatal: the new id still serves this run, but the next start will not
    // find it.
    if (!status.ok) Log::Error("AnalyticsClient: cannot keep the identifier: " + status.error);
}

std::string AnalyticsClient::RandomId() {
    // Not the game's seeded random source: a repeated run must not repeat a player's id.
    std::random_device device;
    std::uniform_int_distribution<int> byte(0, 255);
    unsigned char b[16];
    for (unsigned char& x : b) x = static_cast<unsigned char>(byte(device));
    // Sets the UUID version nibble to 4, the random kind: 0xab becomes 0x4b.
    b[6] = static_cast<unsigned char>((b[6] & 0x0f) | 0x40);
    // Sets the top two bits to binary 10, the standard UUID variant: 0xff becomes 0xbf.
    b[8] = static_cast<unsigned char>((b[8] & 0x3f) | 0x80);
    // 32 hex digits, 4 hyphens and the terminating zero make 37.
    char text[37];
    std::snprintf(text, sizeof text, "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x", b[0], b[1],
                  b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
    return text;
}

std::string AnalyticsClient::CommandJson(const std::string& cookieId, const std::string& eventName,
                                         std::chrono::system_clock::time_point when,
                                         const AnalyticsProperties& properties) {
    // Starts as an object so that an event without properties is sent as {} and not as null.
    nlohmann::ordered_json props = nlohmann::ordered_json::object();
    for (const auto& [key, value] : properties) props[key] = ToJson(value);
    nlohmann::ordered_json command;
    command["name"] = "customers/events";
    command["data"]["customer_ids"]["cookie"] = cookieId;
    command["data"]["event_type"] = eventName;
    command["data"]["timestamp"] = UnixSeconds(when);
    command["data"]["properties"] = std::move(props);
    // With the replace handler, invalid UTF-8 in a name or value becomes the replacement
    // character; the default handler would throw.
    return command.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void AnalyticsClient::Track(const std::string& eventName, const AnalyticsProperties& properties) {
    if (!initialised_) return;
    ReportQueue::Instance().AddEvent(CommandJson(cookieId_, eventName, std::chrono::system_clock::now(), properties));
}

void AnalyticsClient::StartSession() {
    if (!initialised_) return;
    // The steady clock measures the duration, so a change of the system time during play does not
    // distort it.
    sessionStart_ = std::chrono::steady_clock::now();
    Track("session_start", {{"app_version", appVersion_}});
}

void AnalyticsClient::EndSession() {
    if (!initialised_) return;
    AnalyticsProperties properties = {{"app_version", appVersion_}};
    // Without a started session the event goes out with no duration. The reset keeps a second
    // EndSession from reusing the old start.
    if (sessionStart_) {
        properties.emplace_back("duration",
                                std::chrono::duration<double>(std::chrono::steady_clock::now() - *sessionStart_).count());
        sessionStart_.reset();
    }
    Track("session_end", properties);
}

}  // namespace engine
