/*
 * Maps a language to the code LocaDefinitions gives its parser.
 */
#include "game/loca/LocaExtensions.h"

namespace yandrel::Extensions {

std::string ToLanguageString(Language lang) {
    switch (lang) {
        case Language::Slovak:
            return "SK";
        case Language::Czech:
            return "CZ";
        case Language::English:
            return "EN";
    }
    // Reached by numbers outside the enum; CurrentLanguageCode then falls back to the default.
    return {};
}

}  // namespace yandrel::Extensions
