// yandrel-profile: shows a player profile file as one line of JSON, or writes one from JSON,
// or checks that its saved game can be continued with a story.
//   yandrel-profile show FILE
//   yandrel-profile write FILE JSON
//   yandrel-profile check FILE [--content DIR]
//       the load screen's check (SavedGameCheck.h): the saved level is a level of the level
//       list, every accepted decision a decision of the story files (of content/, or of DIR),
//       the decisions taken in the saved order from the start lead there, and a decision is
//       then open on it; each problem is one line on standard output.
// Exit codes: 0 done (check: the saved game can be continued, or there is none), 1 the file or
// the JSON is not a profile, or the saved game cannot be continued, 2 wrong usage.
#include <cstdio>
#include <exception>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/content/Content.h"
#include "engine/files/AtomicFile.h"
#include "game/persistence/LoadManager.h"
#include "game/persistence/PlayerProfileModel.h"
#include "game/persistence/ProfileSerializer.h"
#include "game/persistence/SavedGameCheck.h"

namespace {

using Json = nlohmann::ordered_json;
using yandrel::PlayerProfileModel;
using yandrel::ProfileSerializer;

constexpr int kDone = 0;
constexpr int kNotAProfile = 1;
constexpr int kUsage = 2;

int Usage() {
    std::fprintf(
        stderr,
        "usage: yandrel-profile show FILE\n"
        "       yandrel-profile write FILE JSON\n"
        "       yandrel-profile check FILE [--content DIR]\n"
        "JSON is an object with any of HasAcceptedGdpr, HasChosenLanguage, ChosenLanguage (0 Slovak,\n"
        "1 Czech, 2 English), HasSavedInTutorial, SavedLevelId (string or null) and\n"
        "AcceptedDecisionsId (array of strings and nulls, or null); missing fields keep fresh values.\n");
    return kUsage;
}

// Returns the exit code, so a caller can report and leave in one statement.
int Fail(const std::string& message) {
    std::fprintf(stderr, "yandrel-profile: %s\n", message.c_str());
    return kNotAProfile;
}

// The keys are the ones FromJson takes, and ordered_json prints them in the order they are set
// here.
Json ToJson(const PlayerProfileModel& profile) {
    Json json;
    json["HasAcceptedGdpr"] = profile.HasAcceptedGdpr;
    json["HasChosenLanguage"] = profile.HasChosenLanguage;
    json["ChosenLanguage"] = static_cast<int32_t>(profile.ChosenLanguage);
    json["HasSavedInTutorial"] = profile.HasSavedInTutorial;
    // An unset id becomes null, which stays distinct from an empty string.
    json["SavedLevelId"] = profile.SavedLevelId ? Json(*profile.SavedLevelId) : Json(nullptr);
    // A missing list is shown as null and an empty one as [], and single entries can be null as
    // well.
    if (profile.AcceptedDecisionsId) {
        Json items = Json::array();
        for (const auto& item : profile.AcceptedDecisionsId->items)
            items.push_back(item ? Json(*item) : Json(nullptr));
        json["AcceptedDecisionsId"] = std::move(items);
    } else {
        json["AcceptedDecisionsId"] = nullptr;
    }
    return json;
}

// Fills profile from json; returns an error message, empty when it fitted.
std::string FromJson(const Json& json, PlayerProfileModel& profile) {
    if (!json.is_object()) return "the JSON must be an object";
    // Fields are set as they are met, so after an error the profile may be half filled and must be
    // dropped, as Write does.
    for (const auto& [key, value] : json.items()) {
        if (key == "HasAcceptedGdpr" || key == "HasChosenLanguage" || key == "HasSavedInTutorial") {
            if (!value.is_boolean()) return key + " must be true or false";
            bool& field = key == "HasAcceptedGdpr"     ? profile.HasAcceptedGdpr
                          : key == "HasChosenLanguage" ? profile.HasChosenLanguage
                                                       : profile.HasSavedInTutorial;
            field = value.get<bool>();
        } else if (key == "ChosenLanguage") {
            // The type is checked first because get would throw on a string. The range is checked
            // in 64 bits: 4294967297 is refused here, whereas cut to 32 bits it would pass as 1.
            if (!value.is_number_integer() || value.get<int64_t>() < 0 || value.get<int64_t>() > 2) {
                return "ChosenLanguage must be 0 (Slovak), 1 (Czech) or 2 (English)";
            }
            profile.ChosenLanguage = static_cast<yandrel::Language>(value.get<int32_t>());
        } else if (key == "SavedLevelId") {
            if (!value.is_null() && !value.is_string()) return "SavedLevelId must be a string or null";
            profile.SavedLevelId = value.is_null() ? std::nullopt : std::optional(value.get<std::string>());
        } else if (key == "AcceptedDecisionsId") {
            if (value.is_null()) {
                // Null removes the list altogether, while [] falls through and stores an empty
                // one.
                profile.AcceptedDecisionsId.reset();
                continue;
            }
            if (!value.is_array()) return "AcceptedDecisionsId must be an array or null";
            // Collected aside, so a bad entry leaves the profile's list as it was.
            std::vector<std::optional<std::string>> items;
            for (const Json& item : value) {
                if (!item.is_null() && !item.is_string())
                    return "AcceptedDecisionsId may hold only strings and nulls";
                items.push_back(item.is_null() ? std::nullopt : std::optional(item.get<std::string>()));
            }
            // As the game's save makes it: a fresh copy of the accepted decisions.
            profile.AcceptedDecisionsId = yandrel::StringListData::CopyOf(items);
        } else {
            // An unknown key is an error, since a misspelt field would otherwise silently keep its
            // fresh value.
            return "unknown field " + key;
        }
    }
    return {};
}

// The profile in the file at `path`; nothing, after saying why, when it holds none.
std::optional<PlayerProfileModel> ReadProfile(const std::string& path) {
    const engine::AtomicFile::ReadResult file = engine::FileReader::Read(path, engine::FileKind::PROFILE);
    if (file.outcome == engine::AtomicFile::ReadResult::Outcome::NotFound) {
        Fail(path + " was not found");
        return std::nullopt;
    }
    if (!file.Ok()) {
        Fail(file.error);
        return std::nullopt;
    }
    const ProfileSerializer::ReadResult read = ProfileSerializer::Read(file.bytes);
    if (read.outcome == ProfileSerializer::ReadResult::Outcome::NotAProfile) {
        Fail(path + " is a valid stream but holds no player profile");
        return std::nullopt;
    }
    if (read.outcome == ProfileSerializer::ReadResult::Outcome::Error) {
        Fail(path + " is not a readable profile: " + read.error);
        return std::nullopt;
    }
    return *read.profile;
}

int Show(const std::string& path) {
    const std::optional<PlayerProfileModel> profile = ReadProfile(path);
    if (!profile) return kNotAProfile;
    // Strings in a file need not be valid UTF-8; show them with replacement characters.
    const std::string line = ToJson(*profile).dump(-1, ' ', false, Json::error_handler_t::replace);
    std::printf("%s\n", line.c_str());
    return kDone;
}

int Write(const std::string& path, const std::string& text) {
    Json json;
    try {
        // Only syntax errors are caught here, to mark them as bad JSON; other exceptions go on to
        // main.
        json = Json::parse(text);
    } catch (const Json::parse_error& error) {
        return Fail(std::string("bad JSON: ") + error.what());
    }
    // Starts from a fresh profile, not from the one already at path. Writing {"ChosenLanguage":1}
    // over an existing file therefore sets Czech and resets every other field.
    PlayerProfileModel profile;
    const std::string problem = FromJson(json, profile);
    // Checked before the file is touched, so refused JSON leaves an existing profile as it was.
    if (!problem.empty()) return Fail("bad JSON: " + problem);
    const engine::AtomicFile::Status status =
        engine::AtomicFile::Write(path, ProfileSerializer::Write(profile));
    if (!status.ok) return Fail(status.error);
    return kDone;
}

int Check(const std::string& path) {
    const std::optional<PlayerProfileModel> profile = ReadProfile(path);
    if (!profile) return kNotAProfile;
    // The story's own log lines (a fault of its files) are the problems' business here.
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    if (!yandrel::SavedGameCheck::HasSavedGame(*profile)) {
        std::printf("%s: holds no saved game (it needs a level and a list of decisions)\n", path.c_str());
        return kDone;
    }
    const std::vector<yandrel::SavedGameProblem> problems = yandrel::SavedGameCheck::Check(*profile);
    for (const auto& problem : problems) std::printf("%s: %s\n", path.c_str(), problem.text.c_str());
    if (!problems.empty()) {
        std::printf("%s: the saved game cannot be continued with the story under %s\n", path.c_str(),
                    engine::Content::Root().c_str());
        return kNotAProfile;
    }
    std::printf("%s: the saved game on %s with %zu decision(s) can be continued with the story under %s\n",
                path.c_str(), profile->SavedLevelId->c_str(), profile->AcceptedDecisionsId->Count(),
                engine::Content::Root().c_str());
    return kDone;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        const std::string command = argc > 1 ? argv[1] : "";
        if (command == "show" && argc == 3) return Show(argv[2]);
        if (command == "write" && argc == 4) return Write(argv[2], argv[3]);
        if (command == "check" && (argc == 3 || (argc == 5 && std::string(argv[3]) == "--content"))) {
            if (argc == 5) engine::Content::SetRoot(argv[4]);
            return Check(argv[2]);
        }
        return Usage();
    } catch (const std::exception& error) {
        return Fail(error.what());
    }
}
