// Reads the text table (JSON): one sheet of it, and from every entry of that sheet the text
// of one language. A plain object over the file's bytes, so that it runs without a world
// (tools, fuzzing): LocaJsonParser("SK").TryParse(bytes, "static_loca", error).
//
// The table: { "<sheet>": { "<text id>": { "<language code>": "<text>", ... }, ... }, ... }.
// Names and codes are compared exactly (case-sensitive). Members beside the sheet being read
// are not looked at; inside it every entry must be an object of texts and every text a
// string, whichever language is read, so that a broken entry fails for every player alike.
#pragma once

#include <map>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace yandrel {

// One entry: language code -> text.
using LanguageDictionary = std::map<std::string, std::string>;
// One sheet: text id -> entry.
using TextDictionary = std::map<std::string, LanguageDictionary>;
// What a load keeps of one sheet: text id -> the text in the chosen language.
using LocaTable = std::unordered_map<std::string, std::string>;

class LocaJsonParser {
public:
    // `chosenLanguage` is the language code to extract ("SK"); `file` names the table in
    // messages.
    explicit LocaJsonParser(std::string chosenLanguage, std::string file = "loca");

    // Text id -> text of the chosen language, for every entry of `targetSheet`. Throws
    // LocaTableException ("file: /json/path: what is wrong", with line and column when the
    // text is not JSON).
    LocaTable Parse(std::string_view json, const std::string& targetSheet) const;
    // The same without throwing: nothing, and `error` set.
    std::optional<LocaTable> TryParse(std::string_view json, const std::string& targetSheet,
                                      std::string& error) const;

    // Two sheets from one parse of the table: false with `error` (the first sheet's fault
    // first), the tables then untouched.
    bool TryParse(std::string_view json, const std::string& firstSheet, LocaTable& first,
                  const std::string& secondSheet, LocaTable& second, std::string& error) const;

    const std::string& ChosenLanguage() const { return _chosenLanguage; }

private:
    TextDictionary GetLocaFromSheet(const nlohmann::json& sheets, const std::string& targetSheet) const;
    LocaTable GetAllEntriesForLanguage(const TextDictionary& sheet, const std::string& language,
                                       const std::string& sheetName) const;
    [[noreturn]] void Fail(std::initializer_list<std::string> path, const std::string& message) const;

    std::string _chosenLanguage;
    std::string _file;
};

}  // namespace yandrel
