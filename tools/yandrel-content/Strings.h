// The translators' files of `yandrel-content strings`: one gettext PO file per language
// (sk.po, cs.po, en.po), English as the source, each entry's context "<sheet>/<text id>", a
// comment on where the text is shown and how long it may be. Import reads them back into the
// text table, refusing a translation whose placeholders differ from its English or that does
// not fit where it is shown. The PO files are read and written by gettext's own library.
//
// Beside the table, content/translations.json keeps what the table alone cannot say: the
// English each translation was made from (so a changed English shows its translations as
// stale), and the texts meant to be the same in every language.
#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace yandrel::tools {

// The translated languages of the table with their PO files; English is the source.
struct PoLanguage {
    const char* code;  // in the text table
    const char* file;  // in the translators' folder
};
inline constexpr PoLanguage kPoLanguages[] = {{"SK", "sk.po"}, {"CZ", "cs.po"}, {"EN", "en.po"}};
inline constexpr const char* kSourceLanguage = "EN";
// Beside the table, under the content root.
inline constexpr const char* kTranslationsFile = "translations.json";

// The one form the text table and its notes are written in: two-space indent, members in
// their order, UTF-8 unescaped, one newline at the end.
std::string CanonicalJson(const nlohmann::ordered_json& json);

// The placeholders of a text ("{name}", "%s", "%1$d"), sorted, so two texts can be compared.
std::vector<std::string> PlaceholdersOf(const std::string& text);

// The notes beside the table (content/translations.json); empty notes when there is no file.
struct TranslationNotes {
    // "<sheet>/<id>" -> language code -> the English that translation was made from.
    std::map<std::string, std::map<std::string, std::string>> madeFrom;
    // "<sheet>/<id>" of texts meant to read the same in every language.
    std::vector<std::string> sameInAllLanguages;
    bool present = false;

    static std::optional<TranslationNotes> Read(std::string& error);
    nlohmann::ordered_json ToJson() const;
};

int StringsExport(const std::string& folder);
int StringsImport(const std::string& folder);

}  // namespace yandrel::tools
