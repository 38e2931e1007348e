// Small shared operations of the front-end screens: opening a web page from a button.
#pragma once

#include <string>

namespace yandrel::Extensions {

// Opens `url` in the platform's web browser (a new window of the page on the web) and
// returns at once. Only an http or https address is handed on; anything else is refused
// with one logged error, so a damaged or hostile address in the content never reaches the
// system's opener or the page. True when the address was handed on.
bool NavigateToUrl(const std::string& url);

}  // namespace yandrel::Extensions
