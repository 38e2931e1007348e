// yandrel-profile: shows a player profile file as one line of JSON, or writes one from JSON.
//   yandrel-profile show FILE
//   yandrel-profile write FILE JSON
// Exit codes: 0 done, 1 the file or the JSON is not a profile, 2 wrong usage.
#include <cstdio>
#include <exception>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/services/AtomicFile.h"
#include "game/persistence/LoadManager.h"
#include "game/persistence/PlayerProfileModel.h"
#include "game/persistence/ProfileSerializer.h"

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

int Show(const std::string& path) {
    // Reads with the size limit that LoadManager defines, rather than one of the tool's own.
    const engine::AtomicFile::ReadResult file =
        engine::AtomicFile::Read(path, yandrel::LoadManager::MAX_FILE_BYTES);
    // Told apart from other read failures to give a plain message with the path; the rest bring
    // their own text.
    if (file.outcome == engine::AtomicFile::ReadResult::Outcome::NotFound)
        return Fail(path + " was not found");
    if (!file.Ok()) return Fail(file.error);
    const ProfileSerializer::ReadResult read = ProfileSerializer::Read(file.bytes);
    // Both failing outcomes must be ruled out before read.profile is dereferenced below.
    if (read.outcome == ProfileSerializer::ReadResult::Outcome::NotAProfile) {
        return Fail(path + " is a valid stream but holds no player profile");
    }
    if (read.outcome == ProfileSerializer::ReadResult::Outcome::Error) {
        return Fail(path + " is not a readable profile: " + read.error);
    }
    // Strings in a file need not be valid UTF-8; show them with replacement characters.
    const std::string line = ToJson(*read.profile).dump(-1, ' ', false, Json::error_handler_t::replace);
    // The dump escapes line breaks and NUL characters inside strings, so the output stays on one
    // line and %s does not cut it short.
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

}  // namespace

int main(int argc, char** argv) {
    try {
        // Without arguments the command is empty, matches neither name and ends in the usage text.
        const std::string command = argc > 1 ? argv[1] : "";
        // argc counts the program name too, so show needs exactly one argument and write exactly
        // two; extra ones are wrong usage, not ignored.
        if (command == "show" && argc == 3) return Show(argv[2]);
        if (command == "write" && argc == 4) return Write(argv[2], argv[3]);
        return Usage();
    } catch (const std::exception& error) {
        // Turns anything thrown below into a message and exit code 1 instead of an abort.
        return Fail(error.what());
    }
}
