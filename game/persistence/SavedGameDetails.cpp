/*
 * Stores the details of a save as a small JSON file, reads them back and formats them for display.
 * Now builds a record and Write replaces the file with it in one step; Read hands a record out
 * only after Understand has checked its fields, and moves a rejected file aside. Describes then
 * ties a record to a profile, so one left over from another save can be recognised.
 */
#include "game/persistence/SavedGameDetails.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/files/AtomicFile.h"
#include "engine/files/FileReader.h"
#include "game/persistence/PlayerProfileModel.h"

namespace yandrel {
namespace {

// Why the text is not a save's details, or empty when it is.
std::string Understand(std::string_view text, SavedGameDetails& details) {
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded()) return "it is not JSON";
    if (!json.is_object()) return "it is not a JSON object";
    // Gives null for an absent key, so a missing field fails the same type test as one of the
    // wrong type.
    const auto field = [&](const char* key) { return json.contains(key) ? json.at(key) : nlohmann::json(); };
    // The type test comes first because get throws on a value that is not a number. Any version
    // from 1 up is read by the same rules.
    if (!field("version").is_number_integer() || field("version").get<int64_t>() < 1) return "it has no version";
    if (!field("level").is_string() || field("level").get<std::string>().empty()) return "it names no level";
    if (!field("accepted").is_array()) return "it has no list of accepted decisions";
    // The six numbers only prove the shape of the text: "2027-01-04T18:10" converts five and is
    // refused.
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, sec = 0;
    if (!field("savedAt").is_string() ||
        std::sscanf(field("savedAt").get<std::string>().c_str(), "%4d-%2d-%2dT%2d:%2d:%2d", &y, &mo, &d, &h, &mi,
                    &sec) != 6)
        return "it has no time of saving";
    if (!field("playedSeconds").is_number() || field("playedSeconds").get<double>() < 0)
        return "it has no time played";
    // An entry refused in the loop below leaves details half filled, so the caller may use them
    // only when the returned reason is empty.
    details.levelId = field("level").get<std::string>();
    for (const nlohmann::json& id : field("accepted")) {
        if (id.is_null()) {
            details.accepted.items.emplace_back();
        } else if (id.is_string()) {
            details.accepted.items.emplace_back(id.get<std::string>());
        } else {
            return "an accepted decision is neither a text nor null";
        }
    }
    // The file holds no capacity, so it is set to the count, which keeps it from falling below the
    // number of items.
    details.accepted.capacity = static_cast<int32_t>(details.accepted.items.size());
    // An absent or non-boolean value counts as false and does not make the file damaged.
    details.inTutorial = field("tutorial").is_boolean() && field("tutorial").get<bool>();
    details.savedAt = field("savedAt").get<std::string>();
    details.playedSeconds = static_cast<int64_t>(field("playedSeconds").get<double>());
    return {};
}

}  // namespace

SavedGameDetails SavedGameDetails::Now(std::string levelId, StringListData accepted, bool inTutorial,
                                       double playedSeconds, std::time_t now) {
    SavedGameDetails details;
    details.levelId = std::move(levelId);
    details.accepted = std::move(accepted);
    details.inTutorial = inTutorial;
    std::tm local{};
    char text[32] = {};
    if (localtime_r(&now, &local)) std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
    details.savedAt = text;
    // Zero, negative and NaN times all become 0, since Read refuses a negative one; 59.9 is stored
    // as 59.
    details.playedSeconds = playedSeconds > 0 ? static_cast<int64_t>(playedSeconds) : 0;
    return details;
}

std::optional<SavedGameDetails> SavedGameDetails::Read(const std::string& path) {
    const engine::FileReader::Result read = engine::FileReader::Read(path, engine::FileKind::SAVED_GAME);
    if (read.outcome == engine::FileReader::Result::Outcome::NotFound) return std::nullopt;
    std::string why;
    if (read.Ok()) {
        SavedGameDetails details;
        why = Understand(read.text(), details);
        if (why.empty()) return details;
    } else if (read.outcome == engine::FileReader::Result::Outcome::TooLarge) {
        // An oversized file is handled like a damaged one and goes on to be moved aside.
        why = read.error;
    } else {
        // Unreadable (a folder, no permission): not ours to move; the save is shown without it.
        engine::Log::Warning("Saved game: " + read.error + "; shown without its details");
        return std::nullopt;
    }
    // Once the file is moved, the next Read finds none and returns quietly, without repeating the
    // warning.
    const engine::AtomicFile::MoveResult moved = engine::AtomicFile::MoveAside(path);
    engine::Log::Warning("Saved game: " + path + " is damaged (" + why + "); " +
                         (moved.ok ? "moved it to " + moved.movedTo : "could not move it aside: " + moved.error));
    return std::nullopt;
}

bool SavedGameDetails::Write(const std::string& path) const {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["version"] = VERSION;
    json["level"] = levelId;
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    // An empty slot is written as null, which Understand turns back into an empty slot, so the
    // list keeps its length and order.
    for (const auto& id : accepted.items) list.push_back(id ? nlohmann::ordered_json(*id) : nlohmann::ordered_json());
    json["accepted"] = std::move(list);
    json["tutorial"] = inTutorial;
    json["savedAt"] = savedAt;
    json["playedSeconds"] = playedSeconds;
    const std::string text = json.dump(2) + "\n";
    // The bytes are passed as a view into text, which must stay alive until the call returns.
    const engine::AtomicFile::Status status =
        engine::AtomicFile::Write(path, {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
    if (!status.ok) engine::Log::Error("Saved game: " + status.error);
    return status.ok;
}

// Only the items of the lists are compared, because the file does not carry the profile's capacity
// and version.
bool SavedGameDetails::Describes(const PlayerProfileModel& profile) const {
    return profile.SavedLevelId && *profile.SavedLevelId == levelId && profile.AcceptedDecisionsId &&
           profile.AcceptedDecisionsId->items == accepted.items;
}

std::string SavedGameDetails::Date() const { return savedAt.substr(0, 10); }

// The length test keeps substr from throwing on a text shorter than 11 characters.
std::string SavedGameDetails::Time() const { return savedAt.size() >= 16 ? savedAt.substr(11, 5) : std::string(); }

// Seconds are dropped, not rounded: 3900 gives 65 minutes and so "1 h 05 min", while 59 gives "0
// min".
std::string SavedGameDetails::PlayedText(int64_t seconds) {
    const int64_t minutes = seconds / 60;
    if (minutes < 60) return std::to_string(minutes) + " min";
    const int64_t rest = minutes % 60;
    return std::to_string(minutes / 60) + " h " + (rest < 10 ? "0" : "") + std::to_string(rest) + " min";
}

}  // namespace yandrel
