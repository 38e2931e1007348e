#include "game/persistence/PlayerSettings.h"

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/files/FileReader.h"
#include "engine/files/AtomicFile.h"
#include "engine/app/PersistentDataFolder.h"

namespace yandrel {
namespace {

std::unique_ptr<PlayerSettings>& SharedSlot() {
    static std::unique_ptr<PlayerSettings> shared;
    return shared;
}

// Why the text is not settings, or empty when it is.
std::string Understand(std::string_view text, std::map<std::string, std::string>& values) {
    nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded()) return "it is not JSON";
    if (!json.is_object()) return "it is not a JSON object";
    const auto version = json.find("version");
    if (version == json.end() || !version->is_number_integer() || version->get<int64_t>() < 1)
        return "it has no version";
    // A later version may add keys but keeps the meaning of these.
    for (auto it = json.begin(); it != json.end(); ++it) {
        if (it.key() != "version") values[it.key()] = it.value().dump();
    }
    return {};
}

}  // namespace

PlayerSettings& PlayerSettings::Shared() {
    auto& slot = SharedSlot();
    if (!slot) slot = std::make_unique<PlayerSettings>(Load(engine::PersistentDataFolder::Path()));
    return *slot;
}

void PlayerSettings::ReleaseShared() {
    SharedSlot().reset();
}

PlayerSettings PlayerSettings::Load(const std::string& folder) {
    PlayerSettings settings;
    settings.path_ = folder + "/" + FILE_NAME;
    const engine::FileReader::Result read = engine::FileReader::Read(settings.path_, engine::FileKind::PLAYER_SETTINGS);
    if (read.outcome == engine::FileReader::Result::Outcome::NotFound) return settings;
    std::string why;
    if (read.Ok()) {
        why = Understand(read.text(), settings.values_);
        if (why.empty()) return settings;
        settings.values_.clear();
    } else if (read.outcome == engine::FileReader::Result::Outcome::TooLarge) {
        why = read.error;
    } else {
        // unreadable (a folder, no permission): not ours to move; the defaults hold
        engine::Log::Warning("Player settings: " + read.error + "; using the defaults");
        return settings;
    }
    const engine::AtomicFile::MoveResult moved = engine::AtomicFile::MoveAside(settings.path_);
    engine::Log::Warning("Player settings: " + settings.path_ + " is damaged (" + why + "); " +
                         (moved.ok ? "moved it to " + moved.movedTo : "could not move it aside: " + moved.error) +
                         ", using the defaults");
    return settings;
}

bool PlayerSettings::Save() const {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["version"] = VERSION;
    for (const auto& [key, text] : values_) json[key] = nlohmann::ordered_json::parse(text, nullptr, false);
    const std::string text = json.dump(2) + "\n";
    const engine::AtomicFile::Status status = engine::AtomicFile::Write(
        path_, {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
    if (!status.ok) engine::Log::Error("Player settings: " + status.error);
    return status.ok;
}

int PlayerSettings::Int(const std::string& key, int fallback, int min, int max) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    const nlohmann::json value = nlohmann::json::parse(it->second, nullptr, false);
    if (!value.is_number()) return fallback;
    const double number = value.get<double>();
    if (!(number == number)) return fallback;
    return static_cast<int>(std::clamp<double>(number, min, max));
}

void PlayerSettings::SetInt(const std::string& key, int value, int min, int max) {
    values_[key] = std::to_string(std::clamp(value, min, max));
}

bool PlayerSettings::Bool(const std::string& key, bool fallback) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (it->second == "true") return true;
    if (it->second == "false") return false;
    return fallback;
}

void PlayerSettings::SetBool(const std::string& key, bool value) {
    values_[key] = value ? "true" : "false";
}

// ---- keys

std::string PlayerSettings::KeyBindingsJson() const {
    const auto it = values_.find("keyBindings");
    return it == values_.end() ? std::string() : it->second;
}

void PlayerSettings::SetKeyBindingsJson(const std::string& json) {
    if (nlohmann::json::accept(json)) values_["keyBindings"] = json;
}

}  // namespace yandrel
