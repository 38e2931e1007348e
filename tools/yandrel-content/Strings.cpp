/*
 * Carries the game's texts to translators and back through gettext PO files, with the JSON text
 * table and its notes as the store. Export walks the table once per language and gives each entry
 * its English, its current translation and hints measured from the views and roads. Import checks
 * the returned files against the same table and views, edits table and notes in memory, and writes
 * them only when no file raised a fault. Both point gReports at a local list just around each
 * library call, which is how the error handler hands its findings back.
 */
#include "tools/yandrel-content/Strings.h"

#include <gettext-po.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "engine/content/Content.h"
#include "engine/ui/LayoutReport.h"
#include "engine/files/FileReader.h"
#include "engine/content/JsonText.h"
#include "game/core/Constants.h"
#include "tools/yandrel-content/Roads.h"
#include "tools/yandrel-content/Story.h"
#include "tools/yandrel-content/TextLayoutCheck.h"

namespace fs = std::filesystem;
using OrderedJson = nlohmann::ordered_json;

namespace yandrel::tools {
namespace {

constexpr int kFaults = 1;

fs::path TablePath() {
    return fs::path(engine::Content::Root()) / "Resources" / (std::string(Constants::LOCA_PATH_JSON) + ".json");
}
fs::path NotesPath() { return fs::path(engine::Content::Root()) / kTranslationsFile; }

// The table, its notes and the translators' PO files are all texts of about the table's size.
std::optional<std::string> ReadFile(const fs::path& file) {
    const engine::FileReader::Result read = engine::FileReader::Read(file.string(), engine::FileKind::TEXT_TABLE);
    if (!read.Ok()) return std::nullopt;
    return std::string(read.text());
}

bool WriteFile(const fs::path& file, const std::string& text) {
    // The text goes to a neighbouring .tmp file that is then renamed over the target, so the
    // target is not truncated while the new text is being written. The inner scope closes the
    // stream before the rename.
    const fs::path temp = file.string() + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out) return false;
    }
    std::error_code ec;
    fs::rename(temp, file, ec);
    return !ec;
}

// Returns nothing with error filled in when the file cannot be read, does not parse or is not an
// object. The ordered JSON type keeps sheets and texts in file order, so writing the table back
// does not shuffle it.
std::optional<OrderedJson> ReadTable(std::string& error) {
    const std::optional<std::string> text = ReadFile(TablePath());
    if (!text) {
        error = TablePath().generic_string() + ": cannot be read";
        return std::nullopt;
    }
    OrderedJson table;
    if (!engine::JsonText::Parse(*text, TablePath().generic_string(), table, error)) return std::nullopt;
    if (!table.is_object()) {
        error = TablePath().generic_string() + ": the text table is not an object of sheets";
        return std::nullopt;
    }
    return table;
}

// gettext's library reports through a handler; a fatal report must not return.
std::vector<std::string>* gReports = nullptr;
void OnReport(int severity, po_message_t, const char* file, size_t line, size_t, int, const char* text) {
    std::string where = file ? std::string(file) : std::string("(po)");
    // The library passes size_t(-1) when it has no line number, and the report then names the file
    // alone.
    if (file && line != size_t(-1)) where += ":" + std::to_string(line);
    const std::string report = where + ": " + (text ? text : "");
    if (severity == PO_SEVERITY_FATAL_ERROR) {
        std::fprintf(stderr, "[error] %s\n", report.c_str());
        std::exit(kFaults);
    }
    // Errors are collected for the caller that set gReports, and lesser reports are dropped. The
    // list outlives one callback, so a single library call can deliver several errors.
    if (severity == PO_SEVERITY_ERROR && gReports) gReports->push_back(report);
}
void OnReport2(int severity, po_message_t m1, const char* f1, size_t l1, size_t c1, int ml1, const char* t1,
               po_message_t, const char*, size_t, size_t, int, const char* t2) {
    // A report about two messages is folded into one: the place is the first message's, and both
    // texts are joined with a space.
    OnReport(severity, m1, f1, l1, c1, ml1, (std::string(t1 ? t1 : "") + " " + (t2 ? t2 : "")).c_str());
}
const po_xerror_handler kHandler = {OnReport, OnReport2};

std::string Header(const PoLanguage& language) {
    // The PO language code is not the table's: Czech is "CZ" in the table but "cs" here. A file
    // name other than the two tested falls to "en", so a new language needs its own case.
    const std::string code = language.file == std::string("cs.po") ? "cs" : language.file == std::string("sk.po") ? "sk" : "en";
    // The revision date is fixed, so exporting unchanged content again does not alter the file
    // just because time has passed. The charset line tells gettext how to read the strings.
    return "Project-Id-Version: Yandrel\n"
           "Report-Msgid-Bugs-To: \n"
           "PO-Revision-Date: 2000-01-01 00:00+0000\n"
           "Last-Translator: \n"
           "Language-Team: \n"
           "Language: " + code + "\n"
           "MIME-Version: 1.0\n"
           "Content-Type: text/plain; charset=UTF-8\n"
           "Content-Transfer-Encoding: 8bit\n";
}

// Where each entry starts in a PO file, by context: the lines of its msgctxt and its msgstr.
struct EntryLines {
    // Lines are counted from 1, so 0 stands for a line that was not found.
    size_t context = 0;
    size_t translation = 0;
};
std::map<std::string, EntryLines> LinesOf(const std::string& text) {
    std::map<std::string, EntryLines> lines;
    std::istringstream in(text);
    std::string line, context;
    size_t n = 0;
    while (std::getline(in, line)) {
        ++n;
        // The opening part, msgctxt with its space and quote, is 9 characters, and the closing
        // quote is one more. A line holding ui/ok is 15 long, and substr(9, 5) returns ui/ok.
        // Requiring more than 10 leaves out an empty context.
        if (line.rfind("msgctxt \"", 0) == 0 && line.size() > 10 && line.back() == '"') {
            context = line.substr(9, line.size() - 10);  // our contexts need no escapes
            lines[context].context = n;
        } else if (line.rfind("msgstr", 0) == 0 && !context.empty()) {
            // A msgstr counts for the context read last, which is then cleared, so the header's
            // msgstr, having no context, is passed over. Obsolete entries begin with "#~" and
            // match neither branch.
            lines[context].translation = n;
            context.clear();
        }
    }
    return lines;
}

}  // namespace

std::string CanonicalJson(const OrderedJson& json) {
    // With the strict handler, dump throws on text that is not valid UTF-8 and does not replace
    // the bad bytes.
    return json.dump(2, ' ', false, OrderedJson::error_handler_t::strict) + "\n";
}

std::vector<std::string> PlaceholdersOf(const std::string& text) {
    // Matches braces around anything without spaces or further braces, and printf forms with
    // optional position, flags, width and precision, "%%" included.
    static const std::regex kPlaceholder(R"(\{[^{}\s]*\}|%(\d+\$)?[-+ 0#]*\d*(\.\d+)?[sdiufxXc%])");
    std::vector<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), kPlaceholder); it != std::sregex_iterator(); ++it)
        found.push_back(it->str());
    // Sorting lets a translation reorder its placeholders, while repeats are kept, so their number
    // must match too. "{hero} has %1$d of %d" gives "%1$d", "%d", "{hero}".
    std::sort(found.begin(), found.end());
    return found;
}

std::optional<TranslationNotes> TranslationNotes::Read(std::string& error) {
    TranslationNotes notes;
    std::error_code ec;
    // A missing file is no error: the notes come back empty with present still false. A file that
    // exists but cannot be read or parsed gives nothing and sets error.
    if (!fs::exists(NotesPath(), ec)) return notes;
    const std::optional<std::string> text = ReadFile(NotesPath());
    OrderedJson json;
    if (!text || !engine::JsonText::Parse(*text, NotesPath().generic_string(), json, error)) {
        if (!text) error = NotesPath().generic_string() + ": cannot be read";
        return std::nullopt;
    }
    notes.present = true;
    const std::string file = NotesPath().generic_string();
    if (!json.is_object()) {
        error = file + ": the notes are an object";
        return std::nullopt;
    }
    if (json.contains("same_in_all_languages")) {
        for (const auto& id : json["same_in_all_languages"]) {
            if (!id.is_string()) {
                error = engine::JsonText::Where(file, "/same_in_all_languages", "a list of \"<sheet>/<text id>\"");
                return std::nullopt;
            }
            notes.sameInAllLanguages.push_back(id.get<std::string>());
        }
    }
    if (json.contains("made_from")) {
        if (!json["made_from"].is_object()) {
            error = engine::JsonText::Where(file, "/made_from", "an object of \"<sheet>/<text id>\"");
            return std::nullopt;
        }
        for (const auto& [context, from] : json["made_from"].items()) {
            // One English for every language, or one per language where they differ.
            if (from.is_string()) {
                for (const PoLanguage& l : kPoLanguages) {
                    // One string is spread over the translated languages, so "Quit" is stored
                    // under both SK and CZ. The source language gets no entry, since English is
                    // not made from another English.
                    if (std::string(l.code) != kSourceLanguage) notes.madeFrom[context][l.code] = from.get<std::string>();
                }
            } else if (from.is_object()) {
                for (const auto& [code, english] : from.items()) {
                    if (english.is_string()) notes.madeFrom[context][code] = english.get<std::string>();
                }
            } else {
                error = engine::JsonText::Where(file, engine::JsonText::Pointer({"made_from", context}),
                                                "the English a translation was made from, or one per language");
                return std::nullopt;
            }
        }
    }
    return notes;
}

OrderedJson TranslationNotes::ToJson() const {
    OrderedJson json = OrderedJson::object();
    json["same_in_all_languages"] = sameInAllLanguages;
    OrderedJson from = OrderedJson::object();
    for (const auto& [context, byLanguage] : madeFrom) {
        bool same = true;
        for (const auto& [code, english] : byLanguage) same = same && english == byLanguage.begin()->second;
        // The short form is used only when at least two languages share the same English. {SK:
        // "Go", CZ: "Go"} becomes "Go", but {SK: "Go"} stays an object, because Read would spread
        // a bare string to CZ as well and claim an origin nobody recorded.
        if (same && byLanguage.size() > 1) {
            from[context] = byLanguage.begin()->second;
        } else {
            OrderedJson each = OrderedJson::object();
            for (const auto& [code, english] : byLanguage) each[code] = english;
            from[context] = each;
        }
    }
    json["made_from"] = from;
    return json;
}

namespace {

// The command that plays a new game to the moment a text is on screen (`yandrel --goto`),
// for the texts a road of a new game shows; empty for the others (the tutorial's, the
// front-end's) and when the story cannot be read.
class GotoCommands {
public:
    GotoCommands() {
        std::string why;
        story_ = LoadStory(why);
        // Returning here leaves newGame_ null, which For takes as having no commands to offer. The
        // reason in why is dropped, as the export can do without these hints.
        if (!story_ || story_->firstLevel.empty()) return;
        newGame_ = std::make_unique<RoadWalker>(*story_);
        newGame_->WalkFrom("new game", "start:new", story_->firstLevel);
        table_ = LoadTextTable();
    }
    std::string For(const std::string& id) const {
        if (!newGame_) return {};
        return PlanGoto(*newGame_, table_, id).found ? "yandrel --goto " + id : std::string();
    }

private:
    // Members are destroyed in reverse order, so declaring the story before the walker built from
    // it keeps the story alive until the walker is gone.
    std::unique_ptr<Story> story_;
    std::unique_ptr<RoadWalker> newGame_;
    TextTable table_;
};

}  // namespace

int StringsExport(const std::string& folder) {
    std::string error;
    const std::optional<OrderedJson> table = ReadTable(error);
    // The notes are read only once the table is there, so error still holds the table's message
    // when that was what failed.
    const std::optional<TranslationNotes> notes = table ? TranslationNotes::Read(error) : std::nullopt;
    if (!table || !notes) {
        std::fprintf(stderr, "[error] %s\n", error.c_str());
        return kFaults;
    }
    std::error_code ec;
    // The result in ec is not looked at; a folder that could not be made shows up when the library
    // tries to write into it.
    fs::create_directories(folder, ec);
    // Views and goto commands do not depend on the language, so they are built once and used for
    // each file.
    const TextViews views;
    const GotoCommands gotos;
    for (const PoLanguage& language : kPoLanguages) {
        const bool source = language.code == std::string(kSourceLanguage);
        po_file_t file = po_file_create();
        po_message_iterator_t it = po_message_iterator(file, nullptr);
        po_message_t header = po_message_create();
        po_message_set_msgid(header, "");
        po_message_set_msgstr(header, Header(language).c_str());
        po_message_insert(it, header);
        for (const auto& [sheet, entries] : table->items()) {
            if (!entries.is_object()) continue;
            for (const auto& [id, entry] : entries.items()) {
                if (!entry.is_object()) continue;
                const std::string english = entry.value(kSourceLanguage, "");
                if (english.empty()) continue;  // nothing to translate from; validate says so
                // gettext tells entries apart by context and msgid together, so two texts with the
                // same English stay separate entries. Import splits this context again to find the
                // table's entry.
                const std::string context = sheet + "/" + id;
                po_message_t message = po_message_create();
                po_message_set_msgctxt(message, context.c_str());
                po_message_set_msgid(message, english.c_str());
                // In the English file the msgstr is left empty: text filled in there is a
                // correction of the source, and an empty one changes nothing on import.
                po_message_set_msgstr(message, source ? "" : entry.value(language.code, "").c_str());
                std::string comment;
                const std::vector<TextView>& shown = views.Of(id);
                for (const TextView& v : shown) comment += "Shown: " + v.where + " (" + v.box + ")\n";
                if (shown.empty()) comment += "Shown: by no view found in the scenes and templates\n";
                // Measured at the player's largest text size, as the validator measures.
                const int longest = views.LongestLength(id, english, kLargestTextSize);
                // A negative length means there is no limit to tell, and the line is left out. The
                // number is estimated from the English, so it guides the translator, while import
                // measures the real translation.
                if (longest >= 0) {
                    comment += "Longest: about " + std::to_string(longest) + " characters fit at " +
                               std::to_string(kTextScreen.x) + "x" + std::to_string(kTextScreen.y) +
                               " at the largest text size; a translation that does not fit is refused\n";
                }
                if (const std::string see = gotos.For(id); !see.empty()) comment += "See it: " + see + "\n";
                const std::vector<std::string> placeholders = PlaceholdersOf(english);
                if (!placeholders.empty()) {
                    comment += "Keep:";
                    for (const std::string& p : placeholders) comment += " " + p;
                    comment += "\n";
                }
                po_message_set_extracted_comments(message, comment.c_str());
                // A translation made from another English shows the translator what changed.
                if (!source) {
                    const auto from = notes->madeFrom.find(context);
                    if (from != notes->madeFrom.end()) {
                        const auto madeFrom = from->second.find(language.code);
                        // Only a recorded origin that differs from today's English marks the
                        // entry. A translation made from "Save" when the table now says "Save
                        // game" is exported as fuzzy with "Save" as its previous msgid; one
                        // without a record goes out unmarked.
                        if (madeFrom != from->second.end() && madeFrom->second != english) {
                            po_message_set_prev_msgid(message, madeFrom->second.c_str());
                            po_message_set_fuzzy(message, 1);
                        }
                    }
                }
                po_message_insert(it, message);
            }
        }
        po_message_iterator_free(it);
        const std::string path = (fs::path(folder) / language.file).string();
        std::vector<std::string> reports;
        gReports = &reports;
        po_file_t written = po_file_write(file, path.c_str(), &kHandler);
        // Reset at once, so the handler cannot reach the local list after it has gone out of
        // scope.
        gReports = nullptr;
        po_file_free(file);
        // The export stops at the first language that fails; files of languages before it are
        // already written and stay.
        if (!written || !reports.empty()) {
            for (const auto& r : reports) std::fprintf(stderr, "[error] %s\n", r.c_str());
            return kFaults;
        }
        std::printf("%s written\n", path.c_str());
    }
    return 0;
}

int StringsImport(const std::string& folder) {
    std::string error;
    std::optional<OrderedJson> table = ReadTable(error);
    std::optional<TranslationNotes> notes = table ? TranslationNotes::Read(error) : std::nullopt;
    if (!table || !notes) {
        std::fprintf(stderr, "[error] %s\n", error.c_str());
        return kFaults;
    }
    const TextViews views;
    std::vector<std::string> faults;
    int files = 0;
    // English first: a corrected source is what the translations are then compared with.
    for (const char* wanted : {"EN", "SK", "CZ"}) {
        const PoLanguage& language = *std::find_if(std::begin(kPoLanguages), std::end(kPoLanguages),
                                                   [&](const PoLanguage& l) { return l.code == std::string(wanted); });
        const bool source = language.code == std::string(kSourceLanguage);
        const fs::path path = fs::path(folder) / language.file;
        std::error_code ec;
        // Translators may return only some of the files; a missing one is skipped and not counted.
        if (!fs::exists(path, ec)) continue;
        ++files;
        const std::optional<std::string> text = ReadFile(path);
        const std::map<std::string, EntryLines> lines = LinesOf(text.value_or(""));
        std::vector<std::string> reports;
        gReports = &reports;
        po_file_t file = po_file_read(path.string().c_str(), &kHandler);
        gReports = nullptr;
        if (!file || !reports.empty()) {
            faults.insert(faults.end(), reports.begin(), reports.end());
            if (file) po_file_free(file);
            // The other languages are still examined, so one run lists the faults of several files
            // together.
            continue;
        }
        const std::string name = path.generic_string();
        po_message_iterator_t it = po_message_iterator(file, nullptr);
        for (po_message_t m = po_next_message(it); m; m = po_next_message(it)) {
            if (po_message_is_obsolete(m) || !po_message_msgctxt(m)) continue;  // the header, old entries
            const std::string context = po_message_msgctxt(m);
            const EntryLines at = lines.count(context) ? lines.at(context) : EntryLines{};
            const auto fault = [&](size_t line, const std::string& what) {
                faults.push_back(name + ":" + std::to_string(line) + ": " + context + ": " + what);
            };
            // The split is at the first slash: "menu/quit/yes" is sheet "menu" and id "quit/yes".
            // Without a slash both parts stay empty and the entry is refused below.
            const size_t slash = context.find('/');
            const std::string sheet = slash == std::string::npos ? "" : context.substr(0, slash);
            const std::string id = slash == std::string::npos ? "" : context.substr(slash + 1);
            // The sheet is tested with contains before it is indexed, because [] on a missing key
            // would add a null member to the table that is later written out.
            if (id.empty() || !table->contains(sheet) || !(*table)[sheet].is_object() || !(*table)[sheet].contains(id)) {
                fault(at.context, "no such text in the text table (the context is \"<sheet>/<text id>\")");
                continue;
            }
            // A reference into the table in memory, so the assignment further down edits the table
            // itself; the file is untouched until the end.
            OrderedJson& entry = (*table)[sheet][id];
            const std::string msgid = po_message_msgid(m);
            const std::string msgstr = po_message_msgstr(m);
            if (msgstr.empty()) continue;  // not translated: the table keeps its text
            // The comparison is with the msgid in the PO file, not with the table's present
            // English. "Hi {name}" translated as "Ahoj {meno}" is refused with wants {name}, has
            // {meno}. For en.po it means that a corrected English must keep the placeholders of
            // the one it replaces.
            if (PlaceholdersOf(msgstr) != PlaceholdersOf(msgid)) {
                std::string want, got;
                for (const auto& p : PlaceholdersOf(msgid)) want += " " + p;
                for (const auto& p : PlaceholdersOf(msgstr)) got += " " + p;
                fault(at.translation, "the placeholders differ from the English's: wants" +
                                          (want.empty() ? std::string(" none") : want) + ", has" +
                                          (got.empty() ? std::string(" none") : got));
                continue;
            }
            bool fits = true;
            for (const TextView& v : views.Of(id)) {
                // The authored size must fit; at the largest text size a fixed box must hold it
                // too, while a text that scrolls only gets a warning.
                std::string problem = views.Overflow(v, msgstr, kNormalTextSize);
                if (problem.empty()) {
                    problem = views.Overflow(v, msgstr, kLargestTextSize);
                    if (problem.empty()) continue;
                    if (engine::LayoutReport::InScrollView(*v.text)) {
                        std::fprintf(stderr, "[warning] %s:%zu: %s: at the largest text size %s (%s): %s\n",
                                     name.c_str(), at.translation, context.c_str(), v.where.c_str(), v.box.c_str(),
                                     problem.c_str());
                        continue;
                    }
                }
                fault(at.translation, "too long for " + v.where + " (" + v.box + "): " + problem);
                fits = false;
                // One view that cannot hold the text is enough to refuse it. A text without any
                // view skips this loop and is accepted unmeasured.
                break;
            }
            if (!fits) continue;
            entry[language.code] = msgstr;
            if (!source) {
                // A previous msgid still present means the translator has not settled the changed
                // English, so the old one stays on record and the next export marks the entry
                // fuzzy again. With previous "Save" and msgid "Save game", "Save" is recorded;
                // once the previous msgid is removed, "Save game" is.
                const char* previous = po_message_prev_msgid(m);
                notes->madeFrom[context][language.code] = previous && *previous ? previous : msgid;
            }
        }
        po_message_iterator_free(it);
        po_file_free(file);
    }
    if (files == 0) faults.push_back(folder + ": no sk.po, cs.po or en.po to import");
    for (const std::string& f : faults) std::fprintf(stderr, "[error] %s\n", f.c_str());
    // It is all or nothing: one fault in any file discards the edits of all of them, since they
    // exist only in memory so far.
    if (!faults.empty()) {
        std::fprintf(stderr, "nothing imported: %zu fault(s)\n", faults.size());
        return kFaults;
    }
    // The table is written first, and the notes are tried only if that succeeded, so the notes do
    // not record origins for translations that were not stored.
    if (!WriteFile(TablePath(), CanonicalJson(*table)) || !WriteFile(NotesPath(), CanonicalJson(notes->ToJson()))) {
        std::fprintf(stderr, "[error] cannot write %s or %s\n", TablePath().c_str(), NotesPath().c_str());
        return kFaults;
    }
    std::printf("%d file(s) imported into %s\n", files, TablePath().c_str());
    return 0;
}

}  // namespace yandrel::tools
