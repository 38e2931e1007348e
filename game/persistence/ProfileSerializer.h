#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "game/persistence/PlayerProfileModel.h"

namespace yandrel {

// Turns the player profile into the bytes of the profile file and back. The file is one
// MS-NRBF stream in exactly the form the platform's object serializer gives the profile class.
class ProfileSerializer {
public:
    static constexpr const char* LIBRARY_NAME =
        "Yandrel, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
    static constexpr const char* PROFILE_CLASS_NAME = "Yandrel.PlayerProfileModel";
    static constexpr const char* LANGUAGE_CLASS_NAME = "Yandrel.Language";
    static constexpr const char* STRING_LIST_CLASS_NAME =
        "System.Collections.Generic.List`1[[System.String, mscorlib, Version=4.0.0.0, Culture=neutral, "
        "PublicKeyToken=b77a5c561934e089]]";

    struct ReadResult {
        enum class Outcome {
            Profile,      // profile holds it
            NotAProfile,  // a sound stream whose root object is something else; error names it
            Error,        // not a sound stream, or a profile record of the wrong shape; see error
        };
        Outcome outcome = Outcome::Error;
        std::optional<PlayerProfileModel> profile;
        std::string error;
    };

    static std::vector<uint8_t> Write(const PlayerProfileModel& profile);
    static ReadResult Read(std::span<const uint8_t> bytes);
};

}  // namespace yandrel
