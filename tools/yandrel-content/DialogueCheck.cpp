/*
 * Checks a loaded story's dialogues against the text table, the character list and the speaker
 * lists, and logs what it finds as errors. CheckDialogues reads the table and the cast first, then
 * gathers the dialogues from the level points, so that all their pages are known before one
 * dialogue is compared with another. One pass over the dialogues checks pages, languages and
 * speakers and records the pages shown; a last pass over the table uses that record to find pages
 * that no dialogue reaches. Nothing is returned: the log is the result.
 */
#include "tools/yandrel-content/DialogueCheck.h"

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/content/Assets.h"
#include "engine/content/Content.h"
#include "engine/content/JsonText.h"
#include "engine/render/Texture.h"
#include "game/core/Constants.h"
#include "game/interaction/CharacterList.h"
#include "game/interaction/DialoguePages.h"
#include "tools/yandrel-content/Story.h"
#include "tools/yandrel-content/TextIdCheck.h"

namespace fs = std::filesystem;
using OrderedJson = nlohmann::ordered_json;

namespace yandrel::tools {
namespace {

// The error code form makes a failed lookup answer false instead of throwing.
bool Exists(const std::string& contentPath) {
    std::error_code ec;
    return fs::exists(fs::path(engine::Content::Root()) / contentPath, ec);
}

// One text of the table: where it is written and its text per language.
struct TableEntry {
    std::string at;  // "/static_loca/loc_dialogue_zora_page_2"
    std::map<std::string, std::string> texts;
};

// Both sheets by id, the "static_loca" entry first as the lookup finds it. Empty when the table
// cannot be read (the text-id section says why).
std::map<std::string, TableEntry> ReadTable() {
    std::map<std::string, TableEntry> table;
    const std::string path = "Resources/" + std::string(Constants::LOCA_PATH_JSON) + ".json";
    std::string error;
    const std::optional<std::string> text = engine::Content::ReadText(path, engine::FileKind::TEXT_TABLE, &error);
    OrderedJson json;
    if (!text || !engine::JsonText::Parse(*text, ContentFileName(path), json, error) || !json.is_object()) return table;
    for (const char* sheet : {"static_loca", "dynamic_loca"}) {
        // operator[] on a JSON object that is not const would add a missing key, so contains() is
        // asked first. A sheet that is missing or is no object is passed over, and the other one
        // is still read.
        if (!json.contains(sheet) || !json[sheet].is_object()) continue;
        for (const auto& [id, entry] : json[sheet].items()) {
            // The first entry with an id wins, which is what puts "static_loca" before
            // "dynamic_loca". An entry that is no object does not claim its id, so a proper entry
            // in the second sheet can still take it.
            if (table.count(id) || !entry.is_object()) continue;
            TableEntry& e = table[id];
            e.at = engine::JsonText::Pointer({sheet, id});
            for (const auto& [code, wording] : entry.items()) {
                // A wording that is not a string is left out, so the page check later sees that
                // language as missing.
                if (wording.is_string()) e.texts[code] = wording.get<std::string>();
            }
        }
    }
    return table;
}

struct Cast {
    std::string file;
    engine::AssetRef<CharacterList> list;
};

// The cast, with every character checked once: an id, a name and a portrait that loads.
Cast ReadCast() {
    Cast cast;
    const std::string path = "Resources/" + std::string(Constants::CHARACTERS_PATH) + ".json";
    cast.file = ContentFileName(path);
    // Without the file the list stays null and nothing is logged here; CheckDialogues then reports
    // the speakers that pages name as not listed.
    if (!Exists(path)) return cast;
    std::string error;
    cast.list = engine::Resources::Load<CharacterList>(Constants::CHARACTERS_PATH, &error);
    if (!cast.list) {
        engine::Log::Error(cast.file + ": the characters cannot be read: " + error);
        return cast;
    }
    std::set<std::string> seen;
    for (size_t i = 0; i < cast.list->Characters.size(); ++i) {
        const CharacterList::Character& c = cast.list->Characters[i];
        const std::string at = cast.file + ": /Characters/" + std::to_string(i);
        if (c.Id.empty()) {
            engine::Log::Error(at + "/Id: a character needs the id that dialogues name it by");
        } else if (!seen.insert(c.Id).second) {
            engine::Log::Error(at + "/Id: the character \"" + c.Id + "\" is listed twice; pages show the first");
        }
        if (c.NameLocaId.empty())
            engine::Log::Error(at + "/NameLocaId: the character \"" + c.Id +
                               "\" has no name: the window shows it above each page the character speaks");
        if (c.Portrait.empty()) {
            engine::Log::Error(at + "/Portrait: the character \"" + c.Id +
                               "\" has no portrait: the window shows it beside the name");
        } else if (!engine::Assets::Load<engine::Sprite>(c.Portrait, &error)) {
            engine::Log::Error(at + "/Portrait: the portrait of \"" + c.Id + "\" cannot be shown: " + error);
        }
    }
    return cast;
}

// Whether `text` begins with `name` and a colon: the old form, where a page named its speaker.
bool BeginsWithName(const std::string& text, const std::string& name) {
    // An empty name would match the start of any text, so it is ruled out first. A text shorter
    // than the name compares unequal and ends here as well.
    if (name.empty() || text.compare(0, name.size(), name) != 0) return false;
    // Spaces may stand between name and colon. For the name "Zora" the text "Zora : hello" has a
    // space at 4 and the colon at 5, which gives true; "Zorana: hello" has an "a" at 4, which
    // gives false.
    size_t at = name.size();
    while (at < text.size() && text[at] == ' ') ++at;
    return at < text.size() && text[at] == ':';
}

}  // namespace

void CheckDialogues(const Story& story) {
    const std::map<std::string, TableEntry> table = ReadTable();
    const std::string tableFile = ContentFileName("Resources/" + std::string(Constants::LOCA_PATH_JSON) + ".json");
    const Cast cast = ReadCast();
    // PageIds is given the table through this test, so which pages a dialogue has depends on the
    // ids that ReadTable kept.
    const auto hasText = [&](const std::string& id) { return table.count(id) > 0; };

    // Each dialogue once, at its first point in level order.
    struct Dialogue {
        // Points into the story passed to CheckDialogues, which must stay unchanged while the
        // dialogues are in use.
        const DialoguePoint* point;
        std::string level;
        std::vector<std::string> pages;
    };
    std::map<std::string, Dialogue> dialogues;
    for (const auto& [path, level] : story.levels) {
        for (const DialoguePoint& point : level.dialogues) {
            // Points without a text id have no dialogue to check. When several points share an id,
            // the first one supplies the level, the object path and the fallback character for all
            // messages.
            if (point.locaId.empty() || dialogues.count(point.locaId)) continue;
            dialogues[point.locaId] = {&point, level.id, DialoguePages::PageIds(point.locaId, hasText)};
        }
    }

    // Filled by the loop below and read only after it: a page can be called unreached only once
    // the pages of all dialogues are in.
    std::set<std::string> shownPages;
    for (const auto& [id, dialogue] : dialogues) {
        const DialoguePoint& point = *dialogue.point;
        const std::string where = "(level " + dialogue.level + ", " + point.objectPath + ")";
        for (const std::string& page : dialogue.pages) shownPages.insert(page);

        // A point that shows another dialogue's page: that page would be read twice, once
        // inside its own dialogue.
        for (const auto& [other, otherDialogue] : dialogues) {
            const auto& pages = otherDialogue.pages;
            // Starts at 1 because a dialogue's first page is its own, and k + 1 turns the index
            // into the page number of the message: index 1 is page 2. The test on `other` keeps a
            // dialogue from being compared with itself.
            for (size_t k = 1; k < pages.size() && other != id; ++k) {
                if (pages[k] == id)
                    engine::Log::Error(point.component + "/_locaId: " + id + " is page " + std::to_string(k + 1) +
                                       " of the dialogue " + other + " (level " + otherDialogue.level + ", " +
                                       otherDialogue.point->objectPath +
                                       "); a dialogue point's text id must not be another dialogue's page");
            }
        }

        // Every page after the first in every language (the first is the table's own check):
        // a language without it would end the dialogue early, or refuse the table.
        for (size_t k = 1; k < dialogue.pages.size(); ++k) {
            // at() throws for an id the table lacks, so this relies on PageIds adding later pages
            // only when hasText accepts them.
            const TableEntry& entry = table.at(dialogue.pages[k]);
            std::vector<std::string> missing;
            for (const char* code : kTextLanguages) {
                const auto found = entry.texts.find(code);
                // An empty wording counts as missing, the same as no entry for the language.
                if (found == entry.texts.end() || found->second.empty()) missing.push_back(code);
            }
            if (missing.empty()) continue;
            std::string list;
            // Quotes and joins the codes: for "aa" and "bb" the first turn gives "aa" and the
            // second appends a comma and "bb", so one error names all the languages the page
            // lacks.
            for (const std::string& code : missing) list += (list.empty() ? "\"" : ", \"") + code + "\"";
            engine::Log::Error(engine::JsonText::Where(tableFile, entry.at,
                                                       "page " + std::to_string(k + 1) + " of the dialogue " + id +
                                                           " " + where + " has no text for " + list +
                                                           "; every page must be in every language"));
        }

        // The speakers: the list's, one per page, else the point's character.
        std::vector<std::string> speakers;
        const std::string listPath = engine::Resources::ContentPath(DialoguePages::SpeakersPath(id)) + ".json";
        const std::string listFile = ContentFileName(listPath);
        bool listed = false;
        // The speaker list is optional: without the file `speakers` stays empty and Build has only
        // the point's character to go by.
        if (Exists(listPath)) {
            std::string error;
            const auto list = engine::Resources::Load<DialogueSpeakers>(DialoguePages::SpeakersPath(id), &error);
            if (!list) {
                engine::Log::Error(listFile + ": the speakers cannot be read: " + error);
                // Leaves the rest of this dialogue unchecked. Going on with no speakers would
                // blame the point for what is wrong in the list file. Its pages are already in
                // shownPages, so the last pass is not affected.
                continue;
            }
            listed = true;
            speakers = list->Speakers;
            // A wrong count is reported but does not stop the check; the pages are still built and
            // their speakers looked at.
            if (speakers.size() != dialogue.pages.size())
                engine::Log::Error(listFile + ": /Speakers: " + std::to_string(speakers.size()) + " speaker(s) for the " +
                                   std::to_string(dialogue.pages.size()) + " page(s) of the dialogue " + id + " " +
                                   where + " (" + id + " up to " + dialogue.pages.back() +
                                   "); the list names the speaker of each page, in page order");
        }
        const std::vector<DialoguePage> pages = DialoguePages::Build(dialogue.pages, speakers, point.characterId);
        // Speakers already reported for this dialogue, so that a fault running through many pages
        // gives one error and not one per page. The empty string stands for "no speaker".
        std::set<std::string> reported;
        for (size_t k = 0; k < pages.size(); ++k) {
            const std::string& speaker = pages[k].CharacterId;
            // Names the place to correct. With a list of 2 speakers and a dialogue of 3 pages,
            // pages 1 and 2 point at /Speakers/0 and /Speakers/1, and page 3 at the point's own
            // field.
            const std::string speakerPlace =
                listed && k < speakers.size() ? listFile + ": /Speakers/" + std::to_string(k) : point.component + "/_characterId";
            if (speaker.empty()) {
                if (reported.insert("").second)
                    engine::Log::Error(speakerPlace + ": page " + std::to_string(k + 1) + " of the dialogue " + id + " " +
                                       where + " has no speaker; give the point its character or the dialogue a "
                                       "speaker list");
                continue;
            }
            // Without a readable cast the lookup gives null, and the speaker is reported like one
            // the list does not have.
            const CharacterList::Character* character = cast.list ? cast.list->Find(speaker) : nullptr;
            if (!character) {
                if (reported.insert(speaker).second)
                    engine::Log::Error(speakerPlace + ": the dialogue " + id + " " + where + " names the speaker \"" +
                                       speaker + "\", whom " + cast.file + " does not list");
                continue;
            }
            // The window shows the name above the page: a page that begins with it repeats it.
            const auto name = table.find(character->NameLocaId);
            const auto text = table.find(pages[k].LocaId);
            // The comparison needs both texts. A name or page that is not in the table is passed
            // over here.
            if (name == table.end() || text == table.end()) continue;
            for (const auto& [code, wording] : text->second.texts) {
                // Name and page are compared within one language, since a name may be written
                // differently in each. A language that has no name text is skipped.
                const auto spoken = name->second.texts.find(code);
                if (spoken != name->second.texts.end() && BeginsWithName(wording, spoken->second)) {
                    engine::Log::Error(engine::JsonText::Where(
                        tableFile, text->second.at + "/" + code,
                        "the page begins with its speaker's name \"" + spoken->second +
                            "\"; the window shows the name above the page, so the text leaves it out"));
                    // One error per page is enough, even if several languages begin with the name.
                    break;
                }
            }
        }
    }

    // A page that no dialogue shows: its dialogue has no point, or a page before it is missing.
    static const std::regex kPage("(.+)_page_([0-9]+)");
    for (const auto& [id, entry] : table) {
        std::smatch m;
        if (!std::regex_match(id, m, kPage) || shownPages.count(id)) continue;
        const std::string stem = m[1];
        // The stem is the text id a dialogue point would carry. If no point has it, the whole
        // dialogue is unused; if one has it, its page list stopped before this page.
        const auto found = dialogues.find(stem);
        const std::string why = found == dialogues.end()
                                    ? "no dialogue point has the text id " + stem
                                    : "the dialogue " + stem + " ends at " + found->second.pages.back() +
                                          ", the page before the first missing one";
        engine::Log::Error(engine::JsonText::Where(tableFile, entry.at, "no dialogue shows this page: " + why));
    }
}

}  // namespace yandrel::tools
