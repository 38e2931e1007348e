// The two lookup tables of one language: StaticLoca from the sheet "static_loca" and
// DynamicLoca from "dynamic_loca". Both are absent until the first load; a load replaces
// both together, or, when any part of it fails, neither, so the game never shows two
// languages side by side.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "game/loca/LocaJsonParser.h"

namespace yandrel {

class LocaDefinitions {
public:
    static constexpr const char* STATIC_SHEET = "static_loca";
    static constexpr const char* DYNAMIC_SHEET = "dynamic_loca";

    // Loads both tables from the text table at resource path "loca" for the language the
    // language manager reports (the default language without one): from the language's
    // compact table (game/loca/CompactTexts.h) when one was made from the table's bytes, or
    // when the table itself is not there, else from the table. On a fault: one error
    // line naming the file and what is wrong, the tables stay as they were, false.
    bool InitializeLocaDefinitions();
    // The texts of language `code` ("SK", "CZ", "EN") from the build's compact table or the
    // authored one, as the game's own load takes them; the voice of spoken text follows them
    // only when `voiceFollows`.
    bool LoadLanguage(const std::string& code, bool voiceFollows);
    // The same from the table's text; `file` names it in messages.
    bool InitializeLocaDefinitions(std::string_view json, const std::string& languageCode,
                                   const std::string& file);

    // Null until the first load.
    const LocaTable* StaticLoca() const { return _staticLoca ? &*_staticLoca : nullptr; }
    const LocaTable* DynamicLoca() const { return _dynamicLoca ? &*_dynamicLoca : nullptr; }
    // From the next load on, every text is the pseudo-language made from the English, whatever
    // the language (the translators' overflow check).
    void SetPseudoLanguage(bool on) { _pseudoLanguage = on; }
    // The language code of the tables; empty until the first load.
    const std::string& LoadedLanguage() const { return _loadedLanguage; }
    // The voice that reads a table's texts aloud: "SK" is "sk", "CZ" "cs", anything else "en".
    static std::string VoiceOf(const std::string& languageCode);

private:
    void Install(LocaTable staticLoca, LocaTable dynamicLoca, const std::string& languageCode);

    std::optional<LocaTable> _staticLoca;
    std::optional<LocaTable> _dynamicLoca;
    std::string _loadedLanguage;
    bool _pseudoLanguage = false;
};

}  // namespace yandrel
