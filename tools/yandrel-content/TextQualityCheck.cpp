/*
 * Checks the text table in two passes over its entries and reports through the log alone, so a
 * caller learns of faults by listening there. The notes are read first, then the table; if either
 * is missing or unreadable, the check ends before any layout is built. The first pass ties each
 * entry to the phone-sized views that show its id, measures its wordings, spells their words, and
 * compares them with one another and with the English recorded in the notes. The second pass
 * measures the wordings again in a layout built for the wide window.
 */
#include "tools/yandrel-content/TextQualityCheck.h"

#include <hunspell.hxx>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>

#include "engine/base/Log.h"
#include "engine/content/Content.h"
#include "engine/content/JsonText.h"
#include "engine/ui/Font.h"
#include "game/core/Constants.h"
#include "game/loca/PseudoLanguage.h"
#include "tools/yandrel-content/Strings.h"
#include "tools/yandrel-content/TextIdCheck.h"
#include "engine/ui/LayoutReport.h"
#include "tools/yandrel-content/TextLayoutCheck.h"

namespace fs = std::filesystem;
using OrderedJson = nlohmann::ordered_json;

namespace yandrel::tools {
namespace {

// Debian's dictionaries, by the table's language codes.
struct Dictionary {
    // Key of the wording within a table entry, and the last step of the JSON path in messages.
    const char* code;
    // File name without its ending; ".aff" and ".dic" are appended to it.
    const char* name;  // under /usr/share/hunspell
    const char* language;
};
// The order ties each row to the speller of the same index, and the number of rows is what "every
// language" means further down.
constexpr Dictionary kDictionaries[] = {{"SK", "sk_SK", "Slovak"}, {"CZ", "cs_CZ", "Czech"}, {"EN", "en_US", "English"}};
constexpr const char* kDictionaryFolder = "/usr/share/hunspell";

// The story's own names, one a line ('#' starts a comment); words no dictionary holds.
std::vector<std::string> StoryNames(const fs::path& file) {
    std::vector<std::string> names;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        // Cuts at the first '#' wherever it stands; the trimming after it turns "Hedviga  # a
        // name" into "Hedviga", and a line of comment alone ends up empty and is dropped.
        if (const size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.pop_back();
        while (!line.empty() && std::isspace(static_cast<unsigned char>(line.front()))) line.erase(0, 1);
        if (!line.empty()) names.push_back(line);
    }
    return names;
}

// The words of a text: runs of letters (any non-ASCII code point counts as one), with an
// apostrophe or hyphen inside a word kept ("don't", "e-mail"). Web addresses are no words.
std::vector<std::string> WordsOf(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream tokens(text);
    std::string token;
    while (tokens >> token) {
        // Drops the whole token, with any bracket or full stop attached to it.
        if (token.find("://") != std::string::npos || token.find("www.") != std::string::npos) continue;
        std::string word;
        // Ends the current word, if there is one. Trailing joiners were let in before it was known
        // whether a letter would follow, so they are taken off here: "well-" gives "well".
        const auto flush = [&] {
            while (!word.empty() && (word.back() == '\'' || word.back() == '-')) word.pop_back();
            if (!word.empty()) words.push_back(word);
            word.clear();
        };
        for (size_t i = 0; i < token.size();) {
            const size_t from = i;
            // Decoding moves i past the whole code point, which is the loop's one step forward;
            // the bytes from `from` up to i are that character.
            const uint32_t c = engine::DecodeUtf8(token, i);
            // Beyond ASCII the letters are 0xC0 up to 0x1FFF without the signs × (0xD7) and ÷
            // (0xF7). So "č" (0x10D) belongs to a word, while the dashes, curly quotes and
            // ellipsis from 0x2000 on do not. Testing c < 128 first keeps isalpha within the range
            // it accepts.
            const bool letter = (c < 128 && std::isalpha(static_cast<int>(c))) ||
                                (c >= 0xC0 && c != 0xD7 && c != 0xF7 && c < 0x2000);
            // A joiner cannot start a word, so in 'don't' with quotes around it the opening quote
            // is skipped, the inner one is kept and flush takes off the closing one.
            const bool joiner = (c == '\'' || c == '-' || c == 0x2019) && !word.empty();
            if (letter || joiner) {
                word.append(token, from, i - from);
            } else {
                // Digits and punctuation split a token as well: "yes/no" gives "yes" and "no".
                flush();
            }
        }
        // The last word of a token has no character after it to end it.
        flush();
    }
    return words;
}

}  // namespace

// textSize is a factor of the authored size. In each pass a wording gets at most one message about
// its fit, for the first view that fails, so mending that one may bring up another.
void CheckTextQuality(float textSize) {
    const std::string tablePath = "Resources/" + std::string(Constants::LOCA_PATH_JSON) + ".json";
    // The full path serves the messages; the table itself is read by its path relative to the
    // content root.
    const std::string file = (fs::path(engine::Content::Root()) / tablePath).generic_string();
    std::string error;
    const std::optional<TranslationNotes> notes = TranslationNotes::Read(error);
    // Notes that cannot be read are an error, unlike notes that are absent, which end the check
    // silently below.
    if (!notes) {
        engine::Log::Error(error);
        return;
    }
    // Only a content folder in the translators' workflow has its notes: a folder made to show
    // other faults is not spell-checked.
    if (!notes->present) return;
    const std::optional<std::string> text = engine::Content::ReadText(tablePath, engine::FileKind::TEXT_TABLE);
    OrderedJson table;
    // A table that cannot be read is the text-id section's fault already.
    if (!text || !engine::JsonText::Parse(*text, file, table, error) || !table.is_object()) return;
    // Writing the parsed table out again and comparing the bytes shows any difference in form; the
    // checks below still run, since the content was readable.
    if (CanonicalJson(table) != *text) {
        size_t line = 1;
        const std::string canonical = CanonicalJson(table);
        for (size_t i = 0; i < std::min(canonical.size(), text->size()) && canonical[i] == (*text)[i]; ++i)
            line += (*text)[i] == '\n';
        engine::Log::Error(file + ":" + std::to_string(line) +
                           ": the text table is not in its one form (two-space indent, UTF-8 unescaped, one "
                           "newline at the end), which `yandrel-content strings import` writes");
    }
    const std::string notesFile = (fs::path(engine::Content::Root()) / kTranslationsFile).generic_string();

    // Built once for all entries, since it lays out the whole content. It must outlive every
    // TextView taken from it, whose text pointers lead into its objects.
    const TextViews views;
    const std::vector<std::string> needed = NeededTextIds();
    const std::set<std::string> neededIds(needed.begin(), needed.end());
    // Holds "sheet/id" strings, matched against `context` below. An entry listed here is excused
    // from the spelling check too, not just from the comparison of languages.
    const std::set<std::string> meantSame(notes->sameInAllLanguages.begin(), notes->sameInAllLanguages.end());

    std::vector<std::unique_ptr<Hunspell>> spellers;
    for (const Dictionary& d : kDictionaries) {
        const std::string base = std::string(kDictionaryFolder) + "/" + d.name;
        std::error_code ec;
        if (!fs::exists(base + ".dic", ec) || !fs::exists(base + ".aff", ec)) {
            engine::Log::Error(base + ".dic: no " + d.language +
                               " dictionary to check the spelling with (tools/debian-packages.txt installs it)");
            // The empty place keeps the indices in step with kDictionaries; without it, a missing
            // Slovak dictionary would leave the Czech speller checking Slovak texts.
            spellers.push_back(nullptr);
            continue;
        }
        spellers.push_back(std::make_unique<Hunspell>((base + ".aff").c_str(), (base + ".dic").c_str()));
    }
    const fs::path namesFile = fs::path(YANDREL_SOURCE_DIR) / "tools/strings/names.txt";
    // The names must be in before the first word is spelled, and they go to every language.
    // Hunspell's add takes a word without affix rules, so a declined form needs its own line in
    // the list.
    for (const std::string& name : StoryNames(namesFile)) {
        for (auto& speller : spellers) {
            if (speller) speller->add(name);
        }
    }

    for (const auto& [sheet, entries] : table.items()) {
        if (!entries.is_object()) continue;
        for (const auto& [id, entry] : entries.items()) {
            if (!entry.is_object()) continue;
            const std::string at = engine::JsonText::Pointer({sheet, id});
            const std::string context = sheet + "/" + id;
            const std::vector<TextView>& shown = views.Of(id);
            // An id built by the game may have no view of its own, so the needed ids count as use
            // too. With no views the fit loops below simply do nothing, and the other checks still
            // apply.
            if (shown.empty() && !neededIds.count(id))
                engine::Log::Error(engine::JsonText::Where(file, at, "no scene, template, story file or pattern uses the text"));
            std::map<std::string, std::string> texts;
            for (const Dictionary& d : kDictionaries) {
                // A language that is missing or not a string is left out of `texts`, and so out of
                // the checks that walk it.
                if (entry.contains(d.code) && entry[d.code].is_string()) texts[d.code] = entry[d.code].get<std::string>();
            }
            // Fit: the three languages must, at the authored size and at the player's largest
            // (in a fixed box; a text that scrolls only warns there); the pseudo-language warns.
            for (const auto& [code, wording] : texts) {
                for (const TextView& v : shown) {
                    std::string problem = views.Overflow(v, wording, textSize);
                    if (!problem.empty()) {
                        engine::Log::Error(engine::JsonText::Where(file, at + "/" + code,
                                                                   "does not fit " + v.where + " (" + v.box + "): " + problem));
                        // A wording too big at textSize is not tried at the largest size as well,
                        // which would report the same trouble twice.
                        break;
                    }
                    problem = views.Overflow(v, wording, kLargestTextSize);
                    if (problem.empty()) continue;
                    const std::string message = "does not fit " + v.where + " (" + v.box + ") at the largest text size: " + problem;
                    // Inside a scroll view the player can still reach the overflowing text, so it
                    // is a warning there and an error in a fixed box.
                    if (engine::LayoutReport::InScrollView(*v.text)) {
                        engine::Log::Warning(engine::JsonText::Where(file, at + "/" + code, message));
                    } else {
                        engine::Log::Error(engine::JsonText::Where(file, at + "/" + code, message));
                    }
                    break;
                }
            }
            // The guard matters beyond the pseudo-language: operator[] on a missing source text
            // would add an empty one, and the size test for identical texts would then count it.
            if (texts.count(kSourceLanguage)) {
                const std::string pseudo = PseudoLanguage::Of(texts[kSourceLanguage]);
                for (const TextView& v : shown) {
                    const std::string problem = views.Overflow(v, pseudo, textSize);
                    if (!problem.empty()) {
                        engine::Log::Warning(engine::JsonText::Where(
                            file, at, "a translation 40 % longer than the English would not fit " + v.where + " (" +
                                          v.box + "): " + problem));
                        break;
                    }
                }
            }
            // Spelling.
            for (size_t k = 0; k < std::size(kDictionaries); ++k) {
                const auto found = texts.find(kDictionaries[k].code);
                // Skips a language without a dictionary or without a wording here.
                if (!spellers[k] || found == texts.end() || meantSame.count(context)) continue;
                for (std::string word : WordsOf(found->second)) {
                    // A possessive is its name's: the names list holds "Hedviga", not "Hedviga's".
                    for (const char* s : {"'s", "\u2019s"}) {
                        const std::string ending = s;
                        // The length test keeps a word that is nothing but the ending from
                        // becoming empty. "Hedviga's" has 9 bytes, more than the ending's 2, and
                        // its last 2 match, so "Hedviga" is spelled.
                        if (word.size() > ending.size() && word.compare(word.size() - ending.size(), ending.size(), ending) == 0)
                            word.erase(word.size() - ending.size());
                    }
                    // Single letters are not spelled. The length is in UTF-16 units, not bytes, so
                    // "č", two bytes in UTF-8, still counts as one.
                    if (engine::Utf16Length(word) < 2 || spellers[k]->spell(word)) continue;
                    // A word misspelt twice in one text logs the same line twice; the validator's
                    // report counts equal lines once.
                    engine::Log::Error(engine::JsonText::Where(
                        file, at + "/" + kDictionaries[k].code,
                        "\"" + word + "\" is in neither the " + kDictionaries[k].language +
                            " dictionary nor the story's names (" + namesFile.generic_string() + ")"));
                }
            }
            // The same in every language, though not meant to be: a text left untranslated.
            if (texts.size() == std::size(kDictionaries) && !meantSame.count(context) &&
                std::all_of(texts.begin(), texts.end(), [&](const auto& t) { return t.second == texts.begin()->second; })) {
                // Reached only when all the languages are present, so an entry that lacks one is
                // not called untranslated.
                engine::Log::Error(engine::JsonText::Where(
                    file, at, "the text is the same in every language; if it is meant to be, list \"" + context +
                                  "\" in " + notesFile + " under same_in_all_languages"));
            }
            // Stale: a translation made from another English than today's.
            const auto from = notes->madeFrom.find(context);
            for (const auto& [code, wording] : texts) {
                if (code == kSourceLanguage) continue;
                // The iterator must be tested before it is followed, as the notes may hold nothing
                // for this entry.
                const bool recorded = from != notes->madeFrom.end() && from->second.count(code);
                if (!recorded) {
                    if (notes->present)
                        engine::Log::Warning(engine::JsonText::Where(
                            file, at + "/" + code,
                            "no record of the English this translation was made from; `strings import` records it"));
                    // Without a record there is nothing to compare, and the at() below would
                    // throw.
                    continue;
                }
                const std::string& madeFrom = from->second.at(code);
                // The comparison is exact: a changed comma in the English makes its translations
                // stale.
                if (madeFrom != texts[kSourceLanguage])
                    engine::Log::Error(engine::JsonText::Where(
                        file, at + "/" + code,
                        "the translation is stale: it was made from the English \"" + madeFrom + "\", which is now \"" +
                            texts[kSourceLanguage] + "\" (" + notesFile + ")"));
            }
        }
    }
    // The same fit on a landscape window, where the layout anchors the boxes otherwise.
    const TextViews wide(kWideTextScreen);
    // Sets these messages apart from the phone's; the validator drops a line whose text it has
    // already seen.
    const std::string at1280 = " at " + std::to_string(kWideTextScreen.x) + "x" + std::to_string(kWideTextScreen.y);
    for (const auto& [sheet, entries] : table.items()) {
        if (!entries.is_object()) continue;
        for (const auto& [id, entry] : entries.items()) {
            if (!entry.is_object()) continue;
            const std::string at = engine::JsonText::Pointer({sheet, id});
            for (const Dictionary& d : kDictionaries) {
                if (!entry.contains(d.code) || !entry[d.code].is_string()) continue;
                // The views must come from `wide`; those of the first pass belong to the phone
                // layout. This pass measures at textSize alone, without the largest size or the
                // pseudo-language.
                for (const TextView& v : wide.Of(id)) {
                    const std::string problem = wide.Overflow(v, entry[d.code].get<std::string>(), textSize);
                    if (problem.empty()) continue;
                    engine::Log::Error(engine::JsonText::Where(
                        file, at + "/" + d.code, "does not fit " + v.where + " (" + v.box + ")" + at1280 + ": " + problem));
                    break;
                }
            }
        }
    }
}

}  // namespace yandrel::tools
