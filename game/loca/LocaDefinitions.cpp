#include "game/loca/LocaDefinitions.h"

#include "engine/base/Log.h"
#include "engine/content/Content.h"
#include "game/core/Announcer.h"
#include "game/core/AppContext.h"
#include "game/core/Constants.h"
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
    const std::string code = _pseudoLanguage ? std::string("EN") : CurrentLanguageCode();
    const std::string contentPath = engine::Resources::ContentPath(Constants::LOCA_PATH_JSON);
    std::string error;
    const std::optional<std::string> text =
        engine::Resources::LoadText(Constants::LOCA_PATH_JSON, engine::FileKind::TEXT_TABLE, &error);
    if (!text) {
        engine::Log::Error(kLogPrefix + error + "; the texts stay as they were");
        return false;
    }
    std::string file = engine::Content::Resolve(contentPath, {".json", ".txt"});
    if (file.empty()) file = contentPath;
    if (!InitializeLocaDefinitions(*text, code, file)) return false;
    // The voice follows the texts: what is said is what the screen shows.
    Announcer::SetLanguage(VoiceOf(code));
    return true;
}

bool LocaDefinitions::InitializeLocaDefinitions(std::string_view json, const std::string& languageCode,
                                                const std::string& file) {
    const LocaJsonParser parser(languageCode, file);
    std::string error;
    // Both sheets are read before either table is replaced.
    std::optional<LocaTable> staticLoca = parser.TryParse(json, STATIC_SHEET, error);
    std::optional<LocaTable> dynamicLoca;
    if (staticLoca) dynamicLoca = parser.TryParse(json, DYNAMIC_SHEET, error);
    if (!dynamicLoca) {
        engine::Log::Error(kLogPrefix + error + "; the texts stay as they were");
        return false;
    }
    if (_pseudoLanguage) {
        for (auto* table : {&*staticLoca, &*dynamicLoca}) {
            for (auto& [id, text] : *table) text = PseudoLanguage::Of(text);
        }
    }
    _staticLoca = std::move(staticLoca);
    _dynamicLoca = std::move(dynamicLoca);
    _loadedLanguage = languageCode;
    return true;
}

}  // namespace yandrel
