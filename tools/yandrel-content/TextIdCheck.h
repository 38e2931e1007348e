// The text-id section of `yandrel-content validate`: every text id that the game builds by
// its fixed patterns for this content, and every "_locaId" (or other "...LocaId" field) its
// scenes and templates name, has a text in every language of the text table, and no text of
// the table is empty.
#pragma once

#include <string>
#include <vector>

namespace yandrel::tools {

// The languages every entry of the text table must have.
inline constexpr const char* kTextLanguages[] = {"SK", "CZ", "EN"};

// Logs one error for each missing id, missing language and empty text, naming the text table
// place and the place of the content that needs the id.
void CheckTextIds();

// Every text id the game builds for this content or its scenes and templates name.
std::vector<std::string> NeededTextIds();

// The .json files below `folder` of the content root, as paths from the root, sorted.
std::vector<std::string> JsonFilesUnder(const std::string& folder);

}  // namespace yandrel::tools
