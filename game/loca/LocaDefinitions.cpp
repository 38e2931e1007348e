#include "game/loca/LocaDefinitions.h"

#include "engine/base/Log.h"
#include "engine/content/Content.h"
#include "game/core/Announcer.h"
#include "game/core/AppContext.h"
#include "game/core/Constants.h"
#include "game/loca/CompactTexts.h"
#include "game/loca/LanguageManager.h"
#include "game/loca/LocaExtensions.h"
#include "game/loca/PseudoLanguage.h"

namespace yandrel {
namespace {

constexpr const char* kLogPrefix = "LocaDefinitions.InitializeLocaDefinitions(): ";

// The code of the language the profile holds. A profile read from a file may hold a number
// that no language has; its player still gets texts, in the default language.
std::string CurrentLanguageCode() {
    const LanguageManager* languages = AppContext::LanguageManager.get();
    // Having no language manager is answered with the default code and no error, unlike a language
    // number without a code.
    if (!languages) return Constants::DEFAULT_LANGUAGE;
    const Language language = languages->GetLanguage();
    std::string code = Extensions::ToLanguageString(language);
    if (code.empty()) {
        engine::Log::Error(std::string(kLogPrefix) + "the profile's language " +
                           std::to_string(static_cast<int>(language)) + " has no language code; loading " +
                           Constants::DEFAULT_LANGUAGE + ", the default language");
        code = Constants::DEFAULT_LANGUAGE;
    }
    return code;
}

}  // namespace

std::string LocaDefinitions::VoiceOf(const std::string& languageCode) {
    if (languageCode == "SK") return "sk";
    if (languageCode == "CZ") return "cs";
    return "en";
}

bool LocaDefinitions::InitializeLocaDefinitions() {
    // The pseudo-language is made from the English, which translators translate from.
    return LoadLanguage(_pseudoLanguage ? std::string("EN") : CurrentLanguageCode(), true);
}

bool LocaDefinitions::LoadLanguage(const std::string& code, bool voiceFollows) {
    const std::string contentPath = engine::Resources::ContentPath(Constants::LOCA_PATH_JSON);
    std::string error;
    const std::optional<std::string> text =
        engine::Resources::LoadText(Constants::LOCA_PATH_JSON, engine::FileKind::TEXT_TABLE, &error);
    // The language's compact table, when the build made one from these very bytes, or where
    // only the compact tables ship (the page). A table that is there but cannot be read is
    // reported as it is, never stood in for.
    const bool authoredThere = !engine::Content::Resolve(contentPath, {".json", ".txt"}).empty();
    if (text || !authoredThere) {
        const std::string compactPath = CompactTexts::ResourcePath(code);
        if (!engine::Content::Resolve(engine::Resources::ContentPath(compactPath), {".txt"}).empty()) {
            std::string compactError;
            const std::optional<std::string> compact =
                engine::Resources::LoadText(compactPath, engine::FileKind::TEXT_TABLE, &compactError);
            const std::string authoredHash = text ? CompactTexts::HashText(CompactTexts::HashOf(*text)) : std::string();
            LocaTable staticLoca;
            LocaTable dynamicLoca;
            if (compact && CompactTexts::Read(*compact, code, text ? &authoredHash : nullptr, staticLoca, dynamicLoca,
                                              compactError)) {
                Install(std::move(staticLoca), std::move(dynamicLoca), code);
                // The voice follows the texts: what is said is what the screen shows.
                if (voiceFollows) Announcer::SetLanguage(VoiceOf(code));
                return true;
            }
            // A table left behind by an edit of the authored one is expected; anything else is not.
            if (!text) engine::Log::Error(kLogPrefix + engine::Resources::ContentPath(compactPath) + ": " + compactError);
        }
    }
    if (!text) {
        engine::Log::Error(kLogPrefix + error + "; the texts stay as they were");
        return false;
    }
    std::string file = engine::Content::Resolve(contentPath, {".json", ".txt"});
    if (file.empty()) file = contentPath;
    if (!InitializeLocaDefinitions(*text, code, file)) return false;
    if (voiceFollows) Announcer::SetLanguage(VoiceOf(code));
    return true;
}

void LocaDefinitions::Install(LocaTable staticLoca, LocaTable dynamicLoca, const std::string& languageCode) {
    if (_pseudoLanguage) {
        for (auto* table : {&staticLoca, &dynamicLoca}) {
            for (auto& [id, text] : *table) text = PseudoLanguage::Of(text);
        }
    }
    _staticLoca = std::move(staticLoca);
    _dynamicLoca = std::move(dynamicLoca);
    _loadedLanguage = languageCode;
}

bool LocaDefinitions::InitializeLocaDefinitions(std::string_view json, const std::string& languageCode,
                                                const std::string& file) {
    const LocaJsonParser parser(languageCode, file);
    std::string error;
    // Both sheets are read, from one parse, before either table is replaced.
    LocaTable staticLoca;
    LocaTable dynamicLoca;
    if (!parser.TryParse(json, STATIC_SHEET, staticLoca, DYNAMIC_SHEET, dynamicLoca, error)) {
        engine::Log::Error(kLogPrefix + error + "; the texts stay as they were");
        return false;
    }
    Install(std::move(staticLoca), std::move(dynamicLoca), languageCode);
    return true;
}

}  // namespace yandrel
