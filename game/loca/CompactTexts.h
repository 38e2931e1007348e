// The compact text tables: one file per language, derived by the build from the authored
// text table (tools/strings/compact_texts.py) and read in one pass at start, so that the
// start does not parse every language's texts as JSON. The authored table stays the one the
// writers and translators edit; a compact table names the bytes it was made from, so that
// one left behind by an edit is never read in place of the edited table.
//
// The format, UTF-8, one record a line:
//   yandrel-texts 1 <language code> <FNV-1a 64 of the authored table's bytes, hexadecimal>
//   static_loca <number of entries>
//   <text id> TAB <text>          (as many lines as the count)
//   dynamic_loca <number of entries>
//   <text id> TAB <text>
// In a text a backslash, line feed, carriage return and tab are written \\, \n, \r and \t.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "game/loca/LocaJsonParser.h"

namespace yandrel::CompactTexts {

// Where a language's compact table lives, as a resource path ("texts/SK" -> Resources/texts/SK.txt).
std::string ResourcePath(const std::string& languageCode);
// The hash a compact table names its authored table by.
std::uint64_t HashOf(std::string_view authoredTable);
std::string HashText(std::uint64_t hash);

// Reads a compact table of `languageCode`. When `authoredHash` is given, a table made from
// other bytes is refused. False with `error` set on any fault; the tables are then untouched.
bool Read(std::string_view text, const std::string& languageCode, const std::string* authoredHash,
          LocaTable& staticLoca, LocaTable& dynamicLoca, std::string& error);

}  // namespace yandrel::CompactTexts
