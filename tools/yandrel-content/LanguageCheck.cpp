/*
 * Logs wording faults in the game's text table: letters that belong to the other of two languages,
 * and words or phrases a glossary forbids in a text's language. GlossaryFor picks the glossary
 * file, ReadGlossary turns it into folded phrases grouped by language code, and CheckLanguages
 * goes through the table by sheet, text id and language and tests the wordings against both.
 * Glossary entries and table texts pass through the same FoldedWords, so they meet in the same
 * form. The logged errors are the whole result; no state is kept between calls.
 */
#include "tools/yandrel-content/LanguageCheck.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "engine/base/Log.h"
#include "engine/content/Content.h"
#include "engine/content/JsonText.h"
#include "engine/files/FileReader.h"
#include "engine/ui/Font.h"
#include "game/core/Constants.h"
#include "tools/yandrel-content/Story.h"

namespace fs = std::filesystem;
using OrderedJson = nlohmann::ordered_json;

namespace yandrel::tools {
namespace {

// Letters the other language writes and this one does not.
struct ForeignLetters {
    const char* code;
    const char* language;
    std::vector<uint32_t> letters;  // lower case; upper case is folded first
};
// A row is keyed by the language being checked, so the SK row holds Czech letters. A language
// without a row, such as EN, gets no letter check.
const ForeignLetters kForeignLetters[] = {
    {"SK", "Slovak", {0x011B, 0x0159, 0x016F}},                 // ě ř ů
    {"CZ", "Czech", {0x00E4, 0x00F4, 0x013E, 0x013A, 0x0155}},  // ä ô ľ ĺ ŕ
};

// Lower case of ASCII and of the Latin-1 and Latin Extended-A letters, which Slovak and Czech use.
uint32_t Lower(uint32_t c) {
    if (c >= 'A' && c <= 'Z') return c + 32;
    // Latin-1 keeps the ASCII distance of 32 between the cases. 0xD7 sits among the capitals but
    // is the multiplication sign, so it stays as it is.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
    if (c >= 0x100 && c <= 0x137 && c != 0x130 && c % 2 == 0) return c + 1;
    if (c >= 0x139 && c <= 0x148 && c % 2 == 1) return c + 1;
    if (c >= 0x14A && c <= 0x177 && c % 2 == 0) return c + 1;
    if (c == 0x178) return 0xFF;
    if (c >= 0x179 && c <= 0x17E && c % 2 == 1) return c + 1;
    return c;
}

bool IsLetter(uint32_t c) {
    // isalnum is asked only about ASCII, where its argument is valid. Above that, the range from
    // 0xC0 counts as letters except the signs × and ÷, and the limit of 0x2000 keeps typographic
    // dashes and quotation marks out, so they part words.
    return (c < 128 && (std::isalnum(static_cast<int>(c)) != 0)) ||
           (c >= 0xC0 && c != 0xD7 && c != 0xF7 && c < 0x2000);
}

// Writes the shortest UTF-8 form of a code point. For ř (0x159) the second branch gives 0xC0 | 5
// and 0x80 | 0x19, the bytes C5 99.
void AppendUtf8(std::string& out, uint32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// A text's words in lower case, each with the text as written: runs of letters and digits;
// anything else (a space, an apostrophe, a hyphen) parts them.
struct Word {
    std::string folded;
    std::string written;
};
std::vector<Word> FoldedWords(const std::string& text) {
    std::vector<Word> words;
    Word word;
    // Runs one round past the end with a space in place of a character, so that a word the text
    // ends on is pushed too.
    for (size_t i = 0; i <= text.size();) {
        const size_t from = i;
        const uint32_t c = i < text.size() ? engine::DecodeUtf8(text, i) : (++i, ' ');
        if (IsLetter(c)) {
            AppendUtf8(word.folded, Lower(c));
            // DecodeUtf8 has moved i past the character, so the bytes between from and i are the
            // character as the text spells it.
            word.written.append(text, from, i - from);
        } else if (!word.folded.empty()) {
            words.push_back(std::move(word));
            // A moved-from string has no specified content, so the word is reset before the next
            // one is gathered.
            word = {};
        }
    }
    return words;
}

// A word or phrase the glossary forbids in one language, and why.
struct Avoided {
    std::vector<std::string> words;  // folded, in order
    std::string written;
    std::string why;  // "the glossary wants "maják" for the beacon (file: /terms/0/SK/avoid/1)"
};

// Gives nothing only when the file cannot be read or parsed. A fault in a single entry is logged
// with its place and skipped, and the good entries around it still count.
std::optional<std::map<std::string, std::vector<Avoided>>> ReadGlossary(const std::string& file) {
    const engine::FileReader::Result read = engine::FileReader::Read(file, engine::FileKind::DATA_ASSET);
    if (!read.Ok()) {
        engine::Log::Error(file + ": the glossary cannot be read" +
                           (read.error.empty() ? "" : ": " + read.error));
        return std::nullopt;
    }
    OrderedJson json;
    std::string error;
    if (!engine::JsonText::Parse(read.text(), file, json, error)) {
        engine::Log::Error(error);
        return std::nullopt;
    }
    const auto fault = [&](const std::string& at, const std::string& message) {
        engine::Log::Error(file + ": " + at + ": " + message);
    };
    std::map<std::string, std::vector<Avoided>> avoided;
    const auto addList = [&](const OrderedJson& list, const std::string& at, const std::string& code,
                             const std::string& why) {
        if (!list.is_array()) return fault(at, "expected a list of words");
        for (size_t i = 0; i < list.size(); ++i) {
            const std::string place = at + "/" + std::to_string(i);
            // An entry of punctuation alone folds to no words. It is refused here because an empty
            // phrase would match at every word of every text.
            if (!list[i].is_string() || FoldedWords(list[i].get<std::string>()).empty()) {
                fault(place, "expected a word");
                continue;
            }
            Avoided a;
            a.written = list[i].get<std::string>();
            // A phrase is kept word by word: "Dead End" becomes "dead", "end", and so also matches
            // "dead-end" in a text, since the hyphen parts words there.
            for (const Word& w : FoldedWords(a.written)) a.words.push_back(w.folded);
            a.why = why + " (" + file + ": " + place + ")";
            avoided[code].push_back(std::move(a));
        }
    };
    if (!json.is_object()) {
        fault("", "expected an object with \"terms\" and \"avoid\"");
        return avoided;
    }
    if (json.contains("terms")) {
        const OrderedJson& terms = json["terms"];
        if (!terms.is_array()) fault("/terms", "expected a list of terms");
        for (size_t t = 0; terms.is_array() && t < terms.size(); ++t) {
            const std::string at = "/terms/" + std::to_string(t);
            if (!terms[t].is_object()) {
                fault(at, "expected a term");
                continue;
            }
            const std::string id = terms[t].value("id", "");
            for (const auto& [code, entry] : terms[t].items()) {
                if (code == "id") continue;
                if (!entry.is_object()) {
                    fault(at + "/" + code, "expected {\"use\": ..., \"avoid\": [...]}");
                    continue;
                }
                // The preferred word only feeds the message; when it is missing, the words to
                // avoid are still taken.
                const std::string use =
                    entry.contains("use") && entry["use"].is_string() ? entry["use"].get<std::string>() : "";
                if (entry.contains("avoid"))
                    addList(entry["avoid"], at + "/" + code + "/avoid", code,
                            "the glossary has \"" + use + "\" for the " + (id.empty() ? "term" : id));
            }
        }
    }
    if (json.contains("avoid")) {
        if (!json["avoid"].is_object()) fault("/avoid", "expected the lists of words by language");
        for (const auto& [code, list] : json["avoid"].items())
            addList(list, "/avoid/" + code, code, "the glossary's words a text in " + code + " must not use");
    }
    return avoided;
}

bool StartsAt(const std::vector<Word>& words, size_t at, const std::vector<std::string>& phrase) {
    // The length is tested first, so that a phrase reaching past the last word is refused before
    // its words are read.
    if (at + phrase.size() > words.size()) return false;
    for (size_t k = 0; k < phrase.size(); ++k) {
        if (words[at + k].folded != phrase[k]) return false;
    }
    return true;
}

}  // namespace

std::string GlossaryFor(const std::string& given) {
    if (!given.empty()) return given;
    std::error_code ec;
    // Both folders are resolved before they are compared, so a relative path or a symbolic link to
    // the same folder still counts as the repository's content.
    const fs::path repositoryContent = fs::weakly_canonical(fs::path(YANDREL_SOURCE_DIR) / "content", ec);
    const fs::path root = fs::weakly_canonical(engine::Content::Root(), ec);
    if (ec || root != repositoryContent) return {};
    const fs::path glossary = fs::path(YANDREL_SOURCE_DIR) / "tools/story/glossary.json";
    return fs::exists(glossary, ec) ? glossary.generic_string() : std::string();
}

// With an empty file name, or a glossary that gives no entries, only the letters are checked.
void CheckLanguages(const std::string& glossaryFile) {
    const std::string path = "Resources/" + std::string(Constants::LOCA_PATH_JSON) + ".json";
    const std::string file = ContentFileName(path);
    std::map<std::string, std::vector<Avoided>> avoided;
    if (!glossaryFile.empty()) {
        // A glossary that cannot be read is its own fault; the letters are checked still.
        if (auto read = ReadGlossary(glossaryFile)) avoided = std::move(*read);
    }
    std::string error;
    const std::optional<std::string> text =
        engine::Content::ReadText(path, engine::FileKind::TEXT_TABLE, &error);
    OrderedJson table;
    // A table that cannot be read is the text-id section's fault already.
    if (!text || !engine::JsonText::Parse(*text, file, table, error) || !table.is_object()) return;
    for (const auto& [sheet, entries] : table.items()) {
        if (!entries.is_object()) continue;
        for (const auto& [id, entry] : entries.items()) {
            if (!entry.is_object()) continue;
            for (const auto& [code, wording] : entry.items()) {
                if (!wording.is_string()) continue;
                const std::string at = engine::JsonText::Pointer({sheet, id, code});
                const std::string& words = wording.get_ref<const std::string&>();
                for (const ForeignLetters& f : kForeignLetters) {
                    if (code != f.code) continue;
                    for (size_t i = 0; i < words.size();) {
                        const uint32_t c = engine::DecodeUtf8(words, i);
                        if (std::find(f.letters.begin(), f.letters.end(), Lower(c)) == f.letters.end())
                            continue;
                        std::string letter;
                        AppendUtf8(letter, c);
                        engine::Log::Error(engine::JsonText::Where(file, at,
                                                                   "the " + std::string(f.language) +
                                                                       " text writes \"" + letter +
                                                                       "\", a letter of the other language"));
                        // The first foreign letter is enough: a text gets at most one letter
                        // error, however many it holds.
                        break;
                    }
                }
                const auto forbidden = avoided.find(code);
                if (forbidden == avoided.end()) continue;
                const std::vector<Word> split = FoldedWords(words);
                for (const Avoided& a : forbidden->second) {
                    // Tries the phrase at each word of the text. Whole words must agree, so an
                    // entry "maják" does not catch "majáku"; an inflected form needs its own
                    // entry.
                    for (size_t k = 0; k < split.size(); ++k) {
                        if (!StartsAt(split, k, a.words)) continue;
                        // The message quotes the text's own spelling, with the words joined by
                        // single spaces whatever stood between them.
                        std::string found = split[k].written;
                        for (size_t m = 1; m < a.words.size(); ++m) found += " " + split[k + m].written;
                        engine::Log::Error(engine::JsonText::Where(
                            file, at, "\"" + found + "\" must not stand in the " + code + " text: " + a.why));
                        // One error for each phrase and text; further places of the same phrase
                        // are not reported.
                        break;
                    }
                }
            }
        }
    }
}

}  // namespace yandrel::tools
