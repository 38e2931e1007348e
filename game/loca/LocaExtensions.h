// Small shared operations of the localisation: the language code of a language.
#pragma once

#include <string>

#include "game/loca/Language.h"

namespace yandrel::Extensions {

// "SK", "CZ" or "EN": the code under which the text table keeps that language's texts. A
// value without a code (a number no member has) gives the empty text.
std::string ToLanguageString(Language lang);

}  // namespace yandrel::Extensions
