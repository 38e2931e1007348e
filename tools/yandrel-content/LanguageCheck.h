// The languages' own checks in `yandrel-content validate`: a Slovak text holds no letter only
// Czech writes (ě, ř, ů), a Czech text none only Slovak writes (ä, ô, ľ, ĺ, ŕ), and no text holds a
// word the story's glossary says must not stand in its language (the words to avoid for each
// term, such as "lighthouse" for the beacon, and each language's own list: the other
// language's common words, false friends). Words are whole words, compared without regard to
// letter case (Latin letters with their accents included).
//
// The glossary is the story's, not the game's: tools/story/glossary.json of the repository,
// used when the content folder is the repository's content/, or the file given with
// `--glossary FILE`. Its form:
//   {"terms": [{"id": "beacon", "EN": {"use": "beacon", "avoid": ["lighthouse"]}, "SK": {...}}],
//    "avoid": {"SK": ["..."], "CZ": ["..."], "EN": []}}
#pragma once

#include <string>

namespace yandrel::tools {

// The glossary validate uses for the content root: `given` when set, else the repository's
// when the root is the repository's content folder, else none (empty).
std::string GlossaryFor(const std::string& given);

// Logs each fault as an error naming the text table's place (text id and language) and the word.
void CheckLanguages(const std::string& glossaryFile);

}  // namespace yandrel::tools
