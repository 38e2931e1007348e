#include "engine/reporting/ServiceSettings.h"

#include <cctype>
#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>
#include <string_view>

#include "engine/app/PersistentDataFolder.h"
#include "engine/base/Log.h"
#include "engine/content/JsonText.h"
#include "engine/files/AtomicFile.h"
#include "engine/reporting/HttpTransport.h"

namespace engine {
namespace {

std::unique_ptr<ServiceSettings>& Slot() {
    static std::unique_ptr<ServiceSettings> settings;
    return settings;
}

// The settings file as JSON: the data folder's, else (in the browser) the page's; null when
// neither is there or it cannot be read (logged).
nlohmann::json ReadFile() {
    std::vector<std::string> paths = {PersistentDataFolder::Path() + "/" + ServiceSettings::FILE_NAME};
#ifdef __EMSCRIPTEN__
    paths.push_back(ServiceSettings::PAGE_SETTINGS_PATH);
#endif
    for (const std::string& path : paths) {
        AtomicFile::ReadResult read = FileReader::Read(path, FileKind::ANALYTICS_SETTINGS);
        if (read.outcome == AtomicFile::ReadResult::Outcome::NotFound) continue;
        if (!read.Ok()) {
            Log::Error("ServiceSettings: cannot read " + path + ": " + read.error + "; reporting stays off");
            return nullptr;
        }
        // The content parser, whose depth cap keeps a hostile file from running us off the stack.
        nlohmann::json json;
        std::string why;
        const std::string_view text(reinterpret_cast<const char*>(read.bytes.data()), read.bytes.size());
        if (!JsonText::Parse(text, path, json, why)) {
            // The parser quotes what it read last, which may be part of a token; and the JSON
            // path of a deep nesting is a screenful, where the line and column say enough.
            why = why.substr(0, why.find("; last read"));
            const size_t pointer = why.find(": ", path.size() + 2);
            if (pointer != std::string::npos) why = why.substr(pointer + 2);
            Log::Error("ServiceSettings: " + path + ": " + why + "; reporting stays off");
            return nullptr;
        }
        if (!json.is_object()) {
            Log::Error("ServiceSettings: " + path + " is not a JSON object; reporting stays off");
            return nullptr;
        }
        return json;
    }
    return nullptr;
}

std::string FromFile(const nlohmann::json& file, const char* section, const char* key) {
    if (!file.is_object()) return "";
    const auto s = file.find(section);
    if (s == file.end() || !s->is_object()) return "";
    const auto v = s->find(key);
    if (v == s->end() || !v->is_string()) return "";
    return v->get<std::string>();
}

std::string Value(const char* variable, const nlohmann::json& file, const char* section, const char* key) {
    const char* env = std::getenv(variable);
    if (env && *env) return env;
    return FromFile(file, section, key);
}

std::string TrimSlash(std::string url) {
    while (!url.empty() && url.back() == '/') url.pop_back();
    return url;
}

// An API base address the clients may use; empty (and one error) otherwise.
std::string CheckedUrl(const std::string& url, const char* what) {
    if (url.empty()) return "";
    std::string why;
    if (!HttpTransport::IsAllowedAddress(url, why)) {
        Log::Error(std::string("ServiceSettings: the ") + what + " address is refused (" + why + "); it stays off");
        return "";
    }
    return TrimSlash(url);
}

ServiceSettings Read() {
    const nlohmann::json file = ReadFile();
    ServiceSettings s;
    s.analyticsToken = Value("YANDREL_ANALYTICS_TOKEN", file, "analytics", "token");
    s.analyticsUrl = CheckedUrl(Value("YANDREL_ANALYTICS_URL", file, "analytics", "url"), "analytics");
    if (!s.analyticsToken.empty() && !ServiceSettings::IsUuidText(s.analyticsToken)) {
        Log::Error("ServiceSettings: the analytics project token is not a 36-character UUID; analytics stay off");
        s.analyticsToken.clear();
    }
    s.activationAppId = Value("YANDREL_ACTIVATION_APP_ID", file, "activation", "app_id");
    s.activationAccessToken = Value("YANDREL_ACTIVATION_APP_TOKEN", file, "activation", "app_access_token");
    s.activationUrl = CheckedUrl(Value("YANDREL_ACTIVATION_URL", file, "activation", "url"), "app activation");
    for (unsigned char c : s.activationAppId) {
        if (!std::isalnum(c)) {
            Log::Error("ServiceSettings: the app id may hold letters and digits only; app activation stays off");
            s.activationAppId.clear();
            break;
        }
    }
    return s;
}

}  // namespace

const ServiceSettings& ServiceSettings::Current() {
    if (!Slot()) Slot() = std::make_unique<ServiceSettings>(Read());
    return *Slot();
}

void ServiceSettings::Reset() { Slot().reset(); }

void ServiceSettings::UseNone() { Slot() = std::make_unique<ServiceSettings>(); }

bool ServiceSettings::IsUuidText(const std::string& text) {
    if (text.size() != 36) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? text[i] != '-' : !std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
    }
    return true;
}

}  // namespace engine
