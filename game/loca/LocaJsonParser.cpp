/*
 * Turns the JSON text table into a flat map from text id to text for one language. Each read
 * parses the bytes, checks and copies one sheet with all its languages, then picks the chosen
 * language from that copy. Faults in shape or content leave through Fail as a LocaTableException,
 * which the TryParse forms turn into an error message. The parser keeps only the language and file
 * name, so one object can read several tables.
 */
#include "game/loca/LocaJsonParser.h"

#include <nlohmann/json.hpp>

#include "engine/content/JsonText.h"
#include "game/loca/LocaTableException.h"

namespace yandrel {

LocaJsonParser::LocaJsonParser(std::string chosenLanguage, std::string file)
    : _chosenLanguage(std::move(chosenLanguage)), _file(std::move(file)) {}

LocaTable LocaJsonParser::Parse(std::string_view json, const std::string& targetSheet) const {
    nlohmann::json sheets;
    std::string error;
    // The content parser gives line and column of a refusal and caps the nesting, so that
    // a hostile file cannot run the reader off the stack.
    if (!engine::JsonText::Parse(json, _file, sheets, error)) throw LocaTableException(error);
    return GetAllEntriesForLanguage(GetLocaFromSheet(sheets, targetSheet), _chosenLanguage, targetSheet);
}

std::optional<LocaTable> LocaJsonParser::TryParse(std::string_view json, const std::string& targetSheet,
                                                  std::string& error) const {
    try {
        return Parse(json, targetSheet);
    } catch (const LocaTableException& e) {
        // Only table faults become a message here; other exceptions, such as std::bad_alloc, pass
        // through to the caller.
        error = e.what();
        return std::nullopt;
    }
}

bool LocaJsonParser::TryParse(std::string_view json, const std::string& firstSheet, LocaTable& first,
                              const std::string& secondSheet, LocaTable& second, std::string& error) const {
    try {
        nlohmann::json sheets;
        if (!engine::JsonText::Parse(json, _file, sheets, error)) return false;
        // Both sheets are built in locals, so a throw from the second one leaves the caller's
        // first table unassigned.
        LocaTable a = GetAllEntriesForLanguage(GetLocaFromSheet(sheets, firstSheet), _chosenLanguage, firstSheet);
        LocaTable b = GetAllEntriesForLanguage(GetLocaFromSheet(sheets, secondSheet), _chosenLanguage, secondSheet);
        first = std::move(a);
        second = std::move(b);
        return true;
    } catch (const LocaTableException& e) {
        error = e.what();
        return false;
    }
}

TextDictionary LocaJsonParser::GetLocaFromSheet(const nlohmann::json& sheets,
                                                const std::string& targetSheet) const {
    if (!sheets.is_object()) Fail({}, "the text table must be an object of sheets");
    const auto sheet = sheets.find(targetSheet);
    if (sheet == sheets.end()) Fail({}, "there is no sheet \"" + targetSheet + "\"");
    if (!sheet->is_object()) Fail({targetSheet}, "a sheet must be an object of text ids");
    TextDictionary texts;
    for (auto entry = sheet->begin(); entry != sheet->end(); ++entry) {
        if (!entry->is_object())
            Fail({targetSheet, entry.key()}, "an entry must be an object of language codes");
        // Creates the entry even when it holds no languages, so an empty {} is later refused for
        // its missing text instead of vanishing from the table.
        LanguageDictionary& languages = texts[entry.key()];
        for (auto text = entry->begin(); text != entry->end(); ++text) {
            if (!text->is_string()) Fail({targetSheet, entry.key(), text.key()}, "a text must be a string");
            languages.emplace(text.key(), text->get<std::string>());
        }
    }
    return texts;
}

// One missing text refuses the whole sheet: for "SK", {"a": {"SK": "x", "EN": "y"}} gives a -> x,
// but adding "b": {"EN": "z"} makes the call throw, naming b.
LocaTable LocaJsonParser::GetAllEntriesForLanguage(const TextDictionary& sheet, const std::string& language,
                                                   const std::string& sheetName) const {
    LocaTable table;
    table.reserve(sheet.size());
    for (const auto& [locaId, languages] : sheet) {
        const auto text = languages.find(language);
        if (text == languages.end())
            Fail({sheetName, locaId}, "there is no text for the language \"" + language + "\"");
        table.emplace(locaId, text->second);
    }
    return table;
}

// The path's parts run from the sheet inwards; an empty path means the fault concerns the table as
// a whole.
void LocaJsonParser::Fail(std::initializer_list<std::string> path, const std::string& message) const {
    throw LocaTableException(engine::JsonText::Where(_file, engine::JsonText::Pointer(path), message));
}

}  // namespace yandrel
