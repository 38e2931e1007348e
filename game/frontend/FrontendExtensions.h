// Small shared operations of the front-end screens: opening a web page or one of the game's
// own documents from a button.
#pragma once

#include <string>

namespace yandrel::Extensions {

// Opens `url` in the platform's web browser (a new window of the page on the web) and
// returns at once. An http or https address is handed on as it is. A relative address
// "docs/NAME" names one of the game's documents: the chosen language's code in lower case and
// ".html" are added ("docs/privacy" -> "docs/privacy.sk.html") and Application::OpenDocument
// opens it (beside the page on the web, from the content's docs/ folder natively). Anything
// else is refused with one logged error, so a damaged or hostile address in the content never
// reaches the system's opener or the page. True when the address was handed on.
bool NavigateToUrl(const std::string& url);

// "docs/privacy" and "CZ" -> "docs/privacy.cz.html": the file of a document in the language
// of that code (the text table's, Extensions::ToLanguageString), in lower case.
std::string DocumentAddress(const std::string& address, std::string code);

}  // namespace yandrel::Extensions
