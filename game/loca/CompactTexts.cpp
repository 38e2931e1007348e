/*
 * Reads a compact text table in one forward pass: the header line, then the static sheet, then the
 * dynamic one, each led by its entry count. Read owns the cursor `at`, which NextLine advances and
 * ReadSheet carries on from, so the sheets must come in that order. HashOf and HashText make the
 * text that the header's last field is compared with.
 */
#include "game/loca/CompactTexts.h"

#include <charconv>
#include <cstdio>

namespace yandrel::CompactTexts {
namespace {

// The next line of `text` from `at`, without its line feed; false at the end.
bool NextLine(std::string_view text, size_t& at, std::string_view& line) {
    // The cursor may stand one past the end after a last line without a line feed, hence >=. A
    // final line feed adds no empty line: "a\n" gives "a", then false.
    if (at >= text.size()) return false;
    const size_t end = text.find('\n', at);
    const size_t stop = end == std::string_view::npos ? text.size() : end;
    line = text.substr(at, stop - at);
    at = stop + 1;
    return true;
}

// False on an unknown escape or a lone backslash at the end; `out` then holds only the part
// decoded so far.
bool Unescape(std::string_view escaped, std::string& out) {
    out.clear();
    out.reserve(escaped.size());
    for (size_t i = 0; i < escaped.size(); ++i) {
        const char c = escaped[i];
        if (c != '\\') {
            out += c;
            continue;
        }
        if (++i == escaped.size()) return false;
        switch (escaped[i]) {
            case '\\': out += '\\'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            default: return false;
        }
    }
    return true;
}

// The size test comes before the index: for "static_loca 12" the space is at 11 and the number
// starts at 12. On failure `table` may be partly filled, which is why Read passes its own.
bool ReadSheet(std::string_view text, size_t& at, std::string_view sheet, LocaTable& table, std::string& error) {
    std::string_view line;
    size_t count = 0;
    const std::string_view head = sheet;
    if (!NextLine(text, at, line) || line.substr(0, head.size()) != head || line.size() < head.size() + 2 ||
        line[head.size()] != ' ' ||
        std::from_chars(line.data() + head.size() + 1, line.data() + line.size(), count).ec != std::errc()) {
        error = "no \"" + std::string(sheet) + "\" line";
        return false;
    }
    table.reserve(count);
    std::string value;
    for (size_t i = 0; i < count; ++i) {
        if (!NextLine(text, at, line)) {
            error = "the sheet \"" + std::string(sheet) + "\" ends early";
            return false;
        }
        // Only the first tab separates id from text. An id that occurs twice keeps its later text.
        const size_t tab = line.find('\t');
        if (tab == std::string_view::npos || !Unescape(line.substr(tab + 1), value)) {
            error = "a broken line in the sheet \"" + std::string(sheet) + "\"";
            return false;
        }
        table.insert_or_assign(std::string(line.substr(0, tab)), value);
    }
    return true;
}

}  // namespace

std::string ResourcePath(const std::string& languageCode) { return "texts/" + languageCode; }

std::uint64_t HashOf(std::string_view authoredTable) {
    std::uint64_t hash = 14695981039346656037ull;
    // The bytes are taken as unsigned so that those above 127 are not sign-extended into the upper
    // bits of the hash.
    for (unsigned char c : authoredTable) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

std::string HashText(std::uint64_t hash) {
    // Sixteen digits and the terminator. Zero padding keeps the width fixed, as Read compares
    // text, not numbers: 255 gives 00000000000000ff.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

bool Read(std::string_view text, const std::string& languageCode, const std::string* authoredHash,
          LocaTable& staticLoca, LocaTable& dynamicLoca, std::string& error) {
    size_t at = 0;
    std::string_view line;
    // The closing space makes the whole code count: a table for "SKX" does not pass as "SK".
    const std::string head = "yandrel-texts 1 " + languageCode + " ";
    if (!NextLine(text, at, line) || line.substr(0, head.size()) != head) {
        error = "not a compact text table of the language \"" + languageCode + "\"";
        return false;
    }
    // A null `authoredHash` skips this check.
    if (authoredHash && line.substr(head.size()) != *authoredHash) {
        error = "made from another text table";
        return false;
    }
    LocaTable staticTable;
    LocaTable dynamicTable;
    if (!ReadSheet(text, at, "static_loca", staticTable, error) || !ReadSheet(text, at, "dynamic_loca", dynamicTable, error))
        return false;
    staticLoca = std::move(staticTable);
    dynamicLoca = std::move(dynamicTable);
    return true;
}

}  // namespace yandrel::CompactTexts
