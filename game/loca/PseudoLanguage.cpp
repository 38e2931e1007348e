#include "game/loca/PseudoLanguage.h"

#include <cmath>
#include <cstring>

#include "engine/ui/Font.h"

namespace yandrel {
namespace {

// An accented look-alike of every ASCII letter, all within the interface font's Latin-1 and
// Latin Extended-A, so the pseudo text draws with the glyphs a translation would use.
const char* Accented(char c) {
    static const char* const kLower[26] = {"á", "b", "č", "ď", "é", "f", "ğ", "ĥ", "í", "ĵ", "ķ", "ľ", "m",
                                           "ň", "ö", "p", "q", "ř", "š", "ť", "ů", "v", "ŵ", "x", "ý", "ž"};
    static const char* const kUpper[26] = {"Á", "B", "Č", "Ď", "É", "F", "Ğ", "Ĥ", "Í", "Ĵ", "Ķ", "Ľ", "M",
                                           "Ň", "Ö", "P", "Q", "Ř", "Š", "Ť", "Ů", "V", "Ŵ", "X", "Ý", "Ž"};
    if (c >= 'a' && c <= 'z') return kLower[c - 'a'];
    if (c >= 'A' && c <= 'Z') return kUpper[c - 'A'];
    return nullptr;
}

// Words to lengthen a text with; they break like words, so the length wraps as a translation's would.
constexpr const char* kFiller[] = {"ľóřéň", "ípšům", "ďóľóř", "šíť", "áméť"};

}  // namespace

std::string PseudoLanguage::Of(const std::string& english) {
    std::string out;
    size_t characters = 0;
    bool inPlaceholder = false;
    for (size_t i = 0; i < english.size();) {
        const char c = english[i];
        if (c == '{') inPlaceholder = true;
        if (c == '%') {
            // A printf placeholder runs to its conversion letter.
            size_t end = i + 1;
            while (end < english.size() && std::strchr("0123456789$.-+ #", english[end])) ++end;
            if (end < english.size()) ++end;
            characters += end - i;
            out.append(english, i, end - i);
            i = end;
            continue;
        }
        const char* accented = inPlaceholder ? nullptr : Accented(c);
        if (c == '}') inPlaceholder = false;
        const size_t from = i;
        engine::DecodeUtf8(english, i);
        if (accented) {
            out += accented;
        } else {
            out.append(english, from, i - from);
        }
        ++characters;
    }
    const size_t wanted = static_cast<size_t>(std::ceil(characters * GROWTH));
    size_t added = 0;
    for (size_t k = 0; added < wanted; ++k) {
        const std::string word = std::string(" ") + kFiller[k % std::size(kFiller)];
        out += word;
        added += engine::Utf16Length(word);
    }
    return out;
}

}  // namespace yandrel
