/*
 * Checks the game's text table against the content that uses it, and logs what is absent or empty.
 * CheckTextIds loads the table, has TextTable look through its entries, then compares the table
 * with the list built by GatherNeededIds. That list is a plain vector of id and asker pairs: the
 * Need... helpers append to it, some ids built from patterns and content lists, others read from
 * fields in scenes and templates. The helpers skip what they cannot use and carry on, so one bad
 * file does not hide findings in the next. NeededTextIds hands out the same list without the
 * askers.
 */
#include "tools/yandrel-content/TextIdCheck.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/content/Assets.h"
#include "engine/content/Content.h"
#include "engine/content/JsonText.h"
#include "engine/app/Application.h"
#include "engine/opener/UrlOpener.h"
#include "game/core/Constants.h"
#include "game/core/SceneBuildIndex.h"
#include "game/frontend/CreditsWindowBehaviour.h"
#include "game/frontend/KeyBindingsWindowBehaviour.h"
#include "game/frontend/SaveCodeWindowBehaviour.h"
#include "game/frontend/SettingsScreenBehaviour.h"
#include "game/persistence/Journal.h"
#include "game/loca/SpokenTextBehaviour.h"
#include "game/persistence/SaveCode.h"
#include "game/persistence/SavedGameDetails.h"
#include "game/frontend/FrontendExtensions.h"
#include "game/story/LevelIdParser.h"
#include "game/story/StoryExtensions.h"
#include "tools/yandrel-content/Story.h"

namespace fs = std::filesystem;
using OrderedJson = nlohmann::ordered_json;

namespace yandrel::tools {
namespace {

// Reads a content file as JSON; nullopt (logged) when it is there but cannot be read, and
// nullopt (silently) when it is not there and `optional` says that is fine.
std::optional<OrderedJson> ReadJson(const std::string& contentPath, const engine::FileKind& kind,
                                    bool optional) {
    // The error code keeps fs::exists from throwing. A path that cannot be queried then counts as
    // absent, which for an optional file means a silent nullopt.
    std::error_code ec;
    if (optional && !fs::exists(fs::path(engine::Content::Root()) / contentPath, ec)) return std::nullopt;
    std::string error;
    const std::optional<std::string> text = engine::Content::ReadText(contentPath, kind, &error);
    // A required file that is not there ends up here, since the existence test above runs only for
    // optional ones. Callers can therefore return on nullopt without logging again.
    if (!text) {
        engine::Log::Error(ContentFileName(contentPath) + ": cannot be read: " + error);
        return std::nullopt;
    }
    OrderedJson json;
    // Parse is handed the file name and its message is logged as it stands, while the read error
    // above needs the name put in front.
    if (!engine::JsonText::Parse(*text, ContentFileName(contentPath), json, error)) {
        engine::Log::Error(error);
        return std::nullopt;
    }
    return json;
}

// One id the game will look up, and who asks for it.
struct NeededId {
    std::string id;
    std::string neededBy;  // "file: /json/path (what)"
};

// "<dialogue>_page_<n>": a dialogue's second or later page.
bool IsLaterPage(const std::string& id) {
    // The last "_page_" counts. In "intro_page_2" it is found at 5, the digits begin at 5 + 6 = 11
    // and the size is 12, so the tail "2" is tested. "intro_page_" has no tail and "_page_2" no
    // dialogue name, so both are refused.
    const size_t at = id.rfind("_page_");
    if (at == std::string::npos || at == 0 || at + 6 >= id.size()) return false;
    // The number itself is not looked at, only that the tail is digits: "intro_page_1" passes too.
    // The unsigned char parameter matters because isdigit is undefined for negative char values,
    // which UTF-8 bytes can be.
    return std::all_of(id.begin() + static_cast<long>(at) + 6, id.end(), [](unsigned char c) { return std::isdigit(c); });
}

// Owns the parsed table and answers lookups over its two sheets. The three methods walk kSheets in
// the same order, so an id held by both sheets resolves to the first one, as in the game's lookup.
class TextTable {
public:
    // Parentheses, not braces: nlohmann can take a braced value for an initializer list and wrap
    // the table in an array.
    explicit TextTable(OrderedJson table) : table_(std::move(table)) {}

    // Every entry of both sheets has a non-empty text in every language: the game reads one
    // language at a time and refuses the whole table when an entry lacks it.
    void CheckEntries(const std::string& file) const {
        for (const char* sheet : kSheets) {
            // The contains test has to come first. On a const JSON value, operator[] must not be
            // given a key that is absent; it does not insert one or throw.
            if (!table_.contains(sheet) || !table_[sheet].is_object()) {
                engine::Log::Error(
                    engine::JsonText::Where(file, "/" + std::string(sheet),
                                            "the sheet is missing; the game reads it in every language"));
                continue;
            }
            // Goes over the entries that exist, whether or not anything needs them, so an unused
            // id with an empty text is reported as well.
            for (const auto& [id, entry] : table_[sheet].items()) {
                const std::string at = engine::JsonText::Pointer({sheet, id});
                if (!entry.is_object()) {
                    engine::Log::Error(
                        engine::JsonText::Where(file, at, "the entry is not an object of texts"));
                    continue;
                }
                // A dialogue's later page: the dialogue section names it with its dialogue.
                if (IsLaterPage(id)) continue;
                for (const char* code : kTextLanguages) {
                    // A value that is present but not a string, such as null or a number, is
                    // reported the same way as an absent language.
                    if (!entry.contains(code) || !entry[code].is_string()) {
                        engine::Log::Error(engine::JsonText::Where(
                            file, at, std::string("there is no text for \"") + code + "\""));
                    } else if (entry[code].get<std::string>().empty()) {
                        engine::Log::Error(engine::JsonText::Where(
                            file, engine::JsonText::Pointer({sheet, id, code}), "the text is empty"));
                    }
                }
            }
        }
    }

    // The texts of an id in the sheet the lookup finds it in, by language code.
    std::vector<std::pair<std::string, std::string>> TextsOf(const std::string& id, std::string& at) const {
        // The result may hold fewer pairs than there are languages, or none. `at` is written only
        // once a sheet holds the id, so a caller must not rely on it when the result is empty.
        std::vector<std::pair<std::string, std::string>> texts;
        for (const char* sheet : kSheets) {
            if (!table_.contains(sheet) || !table_[sheet].is_object() || !table_[sheet].contains(id)) continue;
            at = engine::JsonText::Pointer({sheet, id});
            const OrderedJson& entry = table_[sheet][id];
            // The first sheet with the id decides even if its entry is unusable. Going on to the
            // second sheet would return texts that the lookup does not reach.
            if (!entry.is_object()) return texts;
            for (const char* code : kTextLanguages) {
                if (entry.contains(code) && entry[code].is_string()) texts.push_back({code, entry[code].get<std::string>()});
            }
            return texts;
        }
        return texts;
    }

    // The lookup searches "static_loca" first, then "dynamic_loca".
    bool Holds(const std::string& id) const {
        // Tells only whether the id exists. Whether its languages are filled is the business of
        // CheckEntries, which keeps one gap from being logged twice.
        for (const char* sheet : kSheets) {
            if (table_.contains(sheet) && table_[sheet].is_object() && table_[sheet].contains(id))
                return true;
        }
        return false;
    }

private:
    // The order is the search order, and TextsOf depends on it.
    static constexpr const char* kSheets[] = {"static_loca", "dynamic_loca"};
    OrderedJson table_;
};

// A field that holds a text id: "_locaId", and any other whose name ends so ("_titleLocaId").
bool NamesTextId(const std::string& key) {
    // Kept in lower case because the tail is lowered before the comparison: "_titleLocaId" ends in
    // "LocaId", which becomes "locaid" and matches.
    static const std::string kEnd = "locaid";
    // Without this test the subtraction below would wrap around for a shorter key, and substr
    // would throw.
    if (key.size() < kEnd.size()) return false;
    std::string tail = key.substr(key.size() - kEnd.size());
    std::transform(tail.begin(), tail.end(), tail.begin(), [](unsigned char c) { return std::tolower(c); });
    return tail == kEnd;
}

// Every text id field in one scene or template file, with its JSON path.
void CollectLocaIds(const OrderedJson& value, std::vector<std::string>& steps, const std::string& file,
                    std::vector<NeededId>& out) {
    // Depth-first walk in which `steps` is a stack shared by the whole recursion. Each push is
    // matched by a pop, so the caller gets the vector back as it was. For {"a": [{"_locaId":
    // "loc_x"}]} the id is recorded with the steps "a", "0", "_locaId".
    if (value.is_object()) {
        for (const auto& [key, child] : value.items()) {
            steps.push_back(key);
            // An empty id means that the field names no text, so it asks for nothing.
            if (NamesTextId(key) && child.is_string() && !child.get<std::string>().empty()) {
                out.push_back({child.get<std::string>(), file + ": " + engine::JsonText::Pointer(steps)});
            }
            // Descends whatever the key was called. For a string, number or null the call does
            // nothing, as neither branch applies.
            CollectLocaIds(child, steps, file, out);
            steps.pop_back();
        }
    } else if (value.is_array()) {
        for (size_t i = 0; i < value.size(); ++i) {
            steps.push_back(std::to_string(i));
            CollectLocaIds(value[i], steps, file, out);
            steps.pop_back();
        }
    }
}

void NeedAuthoredIds(std::vector<NeededId>& out) {
    // Both folders are walked by the same code; only the file kind passed to ReadText differs.
    for (const char* folder : {"scenes", "templates"}) {
        for (const std::string& path : JsonFilesUnder(folder)) {
            // A file that does not parse is the loading checks' fault already.
            std::string error;
            // `folder` is a C string, so it is compared through std::string; a bare == would
            // compare addresses rather than characters.
            const std::optional<std::string> text = engine::Content::ReadText(
                path, folder == std::string("scenes") ? engine::FileKind::SCENE : engine::FileKind::TEMPLATE,
                &error);
            OrderedJson json;
            // Skips just this file and logs nothing, unlike ReadJson, which is why that helper is
            // not used here.
            if (!text || !engine::JsonText::Parse(*text, ContentFileName(path), json, error)) continue;
            std::vector<std::string> steps;
            CollectLocaIds(json, steps, ContentFileName(path), out);
        }
    }
}

// "loc_" + the level id with a small first letter + "_info_text", for every level of the list.
void NeedLevelInfoTexts(std::vector<NeededId>& out) {
    const std::string path = "Resources/LevelList.json";
    // The level list is required: ReadJson logs it when absent, and no level ids are then added.
    const std::optional<OrderedJson> list = ReadJson(path, engine::FileKind::DATA_ASSET, false);
    if (!list) return;
    if (!list->contains("Levels") || !(*list)["Levels"].is_array()) return;  // the level list check says so
    const OrderedJson& levels = (*list)["Levels"];
    for (size_t i = 0; i < levels.size(); ++i) {
        // Malformed elements are passed over without changing the numbering, so the index in a
        // message is the element's real place in the array.
        if (!levels[i].is_object() || !levels[i].contains("Level") || !levels[i]["Level"].is_string())
            continue;
        const std::string level = levels[i]["Level"].get<std::string>();
        // Works on the asset name taken from the level's path. A name from which the parser gets
        // no id adds nothing.
        const std::string id = LevelIdParser::Parse(engine::AssetNameFromPath(level));
        if (id.empty()) continue;
        // Only the first letter is lowered: the id "MainHall" asks for "loc_mainHall_info_text".
        // TextViews builds the same string to find the view, so the two patterns must change
        // together.
        out.push_back({"loc_" + Extensions::ToLowercaseFirstLetter(id) + "_info_text",
                       ContentFileName(path) + ": /Levels/" + std::to_string(i) +
                           "/Level (the information text of " + id + ")"});
        // A story level is a chapter once reached: the chapters show its name.
        const bool testLevel = levels[i].contains("TestLevel") && levels[i]["TestLevel"].is_boolean() &&
                               levels[i]["TestLevel"].get<bool>();
        // A level with no TestLevel flag, or with one that is not a boolean, counts as a story
        // level and needs its name too. Test levels need only the information text above.
        if (!testLevel)
            out.push_back({Journal::LevelNameId(id), ContentFileName(path) + ": /Levels/" + std::to_string(i) +
                                                         "/Level (the chapters' name of " + id + ")"});
    }
}

// Both looks of every decision window: "loc_" + id + "_allowed_part_1" and so on, for each
// decision that either story file names.
void NeedDecisionTexts(std::vector<NeededId>& out) {
    // Pairs each story file with the name of its array; both arrays hold objects with an "Id", so
    // one loop serves them.
    const struct {
        std::string path;
        const char* list;
    } files[] = {
        {"Resources/" + std::string(Constants::DECISION_DATA_STAGE1_PATH_JSON) + ".json", "DecisionData"},
        {"Resources/" + std::string(Constants::DECISION_SCREENS_DATA_STAGE1_PATH_JSON) + ".json",
         "DecisionScreensData"},
    };
    // Shared by both files. A decision named in each of them asks for its texts once, and the
    // message points at the file read first.
    std::vector<std::string> seen;
    for (const auto& f : files) {
        const std::optional<OrderedJson> json = ReadJson(f.path, engine::FileKind::STORY_FILE, false);
        // An unreadable file or an absent list skips this file only; the other is still read.
        if (!json || !json->contains(f.list) || !(*json)[f.list].is_array()) continue;
        const OrderedJson& decisions = (*json)[f.list];
        for (size_t i = 0; i < decisions.size(); ++i) {
            if (!decisions[i].is_object() || !decisions[i].contains("Id") || !decisions[i]["Id"].is_string())
                continue;
            const std::string id = decisions[i]["Id"].get<std::string>();
            if (id.empty() || std::find(seen.begin(), seen.end(), id) != seen.end()) continue;
            seen.push_back(id);
            const std::string at = ContentFileName(f.path) + ": /" + f.list + "/" + std::to_string(i) + "/Id";
            // Two looks times two parts make four ids. Decision "d1" asks for
            // loc_d1_allowed_part_1, loc_d1_allowed_part_2, loc_d1_blocked_part_1 and
            // loc_d1_blocked_part_2.
            for (const char* look : {"allowed", "blocked"}) {
                for (const char* part : {"_part_1", "_part_2"}) {
                    out.push_back({"loc_" + id + "_" + look + part,
                                   at + " (the " +
                                       (look == std::string("allowed") ? "available" : "blocked") +
                                       " look of decision " + id + ")"});
                }
            }
        }
    }
}

// Every slide of every comics: "loc_" + comics id + "_slide_" + k for k = 1..slides, and the
// question after the last slide of an ending comics (an id that begins with "end").
void NeedComicsTexts(std::vector<NeededId>& out) {
    // The comics come from the folder, not from a list, so a file put there needs its texts even
    // if no level refers to it.
    for (const std::string& path : JsonFilesUnder("Resources/Comics")) {
        const std::optional<OrderedJson> comics = ReadJson(path, engine::FileKind::DATA_ASSET, false);
        if (!comics) continue;
        if (!comics->is_object()) {
            engine::Log::Error(ContentFileName(path) + ": /: a comics is an object with its list of slides");
            continue;
        }
        // A null value that stands in for an absent list. It is a named local because `list` below
        // is a reference and may refer to it for the rest of the loop body.
        const OrderedJson none;
        const OrderedJson& list = comics->contains("Slides") ? (*comics)["Slides"] : none;
        // Null passes this test, so from here on `list` is either null or an array.
        if (!list.is_null() && !list.is_array()) {
            engine::Log::Error(ContentFileName(path) + ": /Slides: a comics needs its list of slides");
            continue;
        }
        // The id is the file's name; nothing inside the file is consulted for it.
        const std::string id = engine::AssetNameFromPath(path);
        // No slides is allowed (null, [] or no list alike): the comics ends, or asks its
        // closing question, in its first frame. Likely a comics not written yet, so it is said.
        if (list.empty()) {
            // Only a warning, and the code goes on: an ending comics without slides still needs
            // its closing question.
            engine::Log::Warning(ContentFileName(path) + ": /Slides: the comics " + id + " has no slides (" +
                                 (list.is_null() ? (comics->contains("Slides") ? "null" : "no list") : "[]") +
                                 "): it " + (id.rfind("end", 0) == 0 ? "asks its closing question" : "ends") +
                                 " as soon as it is shown");
        }
        // Null has no slides to count. With 0 the loop below does not run.
        const size_t slides = list.is_array() ? list.size() : 0;
        // Ids count from 1 while the JSON path counts from 0, so slide 1 is reported at /Slides/0.
        for (size_t k = 1; k <= slides; ++k) {
            out.push_back({"loc_" + id + "_slide_" + std::to_string(k),
                           ContentFileName(path) + ": /Slides/" + std::to_string(k - 1) + " (slide " +
                               std::to_string(k) + " of comics " + id + ")"});
        }
        // Stricter than the test for the closing question below: an id such as "endless" gets a
        // question but no chapter title, because the underscore is absent.
        if (id.rfind("end_", 0) == 0) {
            out.push_back({Journal::EndingTitleId(id),
                           ContentFileName(path) + " (the chapters' title of the ending " + id + ")"});
        }
        // The question takes the number after the last slide. With 3 slides it is "_slide_4"; with
        // none it is "_slide_1".
        if (id.rfind("end", 0) == 0) {
            out.push_back(
                {"loc_" + id + "_slide_" + std::to_string(slides + 1),
                 ContentFileName(path) + ": /Slides (the closing question of the ending comics " + id + ")"});
        }
    }
}

// The name of every character a dialogue page can show (Resources/Characters.json, when there).
void NeedCharacterNames(std::vector<NeededId>& out) {
    const std::string path = "Resources/" + std::string(Constants::CHARACTERS_PATH) + ".json";
    // The cast file is optional: its absence is silent and adds no names, but a file that is there
    // and unreadable is logged.
    const std::optional<OrderedJson> cast = ReadJson(path, engine::FileKind::DATA_ASSET, true);
    if (!cast || !cast->is_object() || !cast->contains("Characters") || !(*cast)["Characters"].is_array()) return;
    const OrderedJson& characters = (*cast)["Characters"];
    for (size_t i = 0; i < characters.size(); ++i) {
        const OrderedJson& c = characters[i];
        if (!c.is_object() || !c.contains("NameLocaId") || !c["NameLocaId"].is_string()) continue;
        const std::string id = c["NameLocaId"].get<std::string>();
        if (id.empty()) continue;  // the dialogue section says so
        // The character's Id serves only the message, so a character without one is still checked
        // and called "a character".
        out.push_back({id, ContentFileName(path) + ": /Characters/" + std::to_string(i) + "/NameLocaId (the name of " +
                               (c.contains("Id") && c["Id"].is_string() ? c["Id"].get<std::string>() : "a character") +
                               ")"});
    }
}

// Every id the game will ask for, by its fixed patterns and the authored fields.
std::vector<NeededId> GatherNeededIds() {
    // Repeated ids are not removed here. An id that several places ask for stays in the list once
    // for each, so that an absent text is reported with each asker.
    std::vector<NeededId> needed;
    NeedLevelInfoTexts(needed);
    NeedDecisionTexts(needed);
    NeedComicsTexts(needed);
    NeedCharacterNames(needed);
    const std::string stem = Constants::TUTORIAL_END_ID;
    for (const char* part : {"_part_1", "_part_2"})
        needed.push_back({stem + part, "the decision window (the tutorial's closing message)"});
    // The credits (when there is a credits scene): title and body of every sequence up to the
    // longest language's count, since the table wants every id in every language.
    const auto sceneExists = [](const char* name) {
        // A scene counts as present when its file exists under the content root; whether it parses
        // is not asked. The error code turns a failed query into "absent" instead of an exception.
        std::error_code ec;
        return fs::exists(fs::path(engine::Content::Root()) / "scenes" / (std::string(name) + ".json"), ec);
    };
    if (sceneExists("Credits")) {
        // The highest count wins: with counts of 5, 7 and 6 the loop runs to 7 and asks for 14
        // ids, a title and a text for each sequence.
        int sequences = 0;
        for (const auto& [language, count] : CreditsWindowBehaviour::SequenceCounts())
            sequences = std::max(sequences, count);
        for (int i = 1; i <= sequences; ++i) {
            for (const char* part : {"_title", "_text"})
                needed.push_back({"loc_credits_" + std::to_string(i) + part,
                                  "the credits screen (sequence " + std::to_string(i) + " of " +
                                      std::to_string(sequences) + ")"});
        }
    }
    const std::string donate = "loc_donate_web_url";
    // The same id is spelled out again in CheckTextIds, which tests the address itself. The two
    // must stay equal.
    if (sceneExists("Donate")) needed.push_back({donate, "the donation screen (the address of the donation page)"});
    if (sceneExists("Settings"))
        needed.push_back({SettingsScreenBehaviour::VOLUME_VALUE_LOCA_ID, "the settings screen (a volume in percent)"});
    // Only keeps fs::exists from throwing; its value is not read. The save code window's test
    // further down uses it again.
    std::error_code noKeys;
    // These windows are templates and not scenes, so sceneExists, which looks in the scenes
    // folder, cannot answer for them.
    if (fs::exists(fs::path(engine::Content::Root()) / "templates" / "KeyBindingsWindow.json", noKeys)) {
        needed.push_back({KeyBindingsWindowBehaviour::WAITING_LOCA_ID, "the keys window (waiting for a key)"});
        for (const auto& [key, locaId] : KeyBindingsWindowBehaviour::KEY_LOCA_IDS)
            needed.push_back({locaId, "the keys window (a key's name)"});
    }
    if (sceneExists("Settings")) {
        // The accessibility section's values, each shown by its setting's button.
        for (const char* id : {"loc_settings_on", "loc_settings_off", "loc_settings_text_size_normal",
                               "loc_settings_text_size_large", "loc_settings_text_size_larger",
                               "loc_settings_font_dejavu", "loc_settings_font_opendyslexic",
                               "loc_settings_line_spacing_normal", "loc_settings_line_spacing_wide",
                               "loc_settings_reading_time_designed", "loc_settings_reading_time_longer",
                               "loc_settings_reading_time_until_tap"})
            needed.push_back({id, "the settings screen's accessibility section (a setting's value)"});
    }
    // The texts for the outcomes of copying or entering a code are chosen at run time, so no
    // template field names them and the walk over authored fields would not find them.
    if (fs::exists(fs::path(engine::Content::Root()) / "templates" / "SaveCodeWindow.json", noKeys)) {
        for (const char* id : {SaveCodeWindowBehaviour::COPIED_LOCA_ID, SaveCodeWindowBehaviour::COPY_FAILED_LOCA_ID,
                               SaveCodeWindowBehaviour::NO_CODE_LOCA_ID, SaveCode::APPLIED_LOCA_ID,
                               SaveCode::DAMAGED_LOCA_ID, SaveCode::OTHER_VERSION_LOCA_ID,
                               SaveCode::OTHER_STORY_LOCA_ID, SaveCode::WRITE_FAILED_LOCA_ID,
                               SaveCode::CANNOT_CONTINUE_LOCA_ID})
            needed.push_back({id, "the save code window (what became of a copied or entered code)"});
    }
    if (sceneExists("Load"))
        needed.push_back({SavedGameDetails::DETAILS_LOCA_ID, "the load screen (when saved, the time played)"});
    // Either scene is enough, and the single test for both keeps these ids from being added twice.
    if (sceneExists("MainMenu") || sceneExists("Ingame")) {
        for (const std::string& id : Journal::InterfaceTextIds())
            needed.push_back({id, "the chapters, the ending card or the history of what was said"});
    }
    if (sceneExists("Ingame")) {
        needed.push_back({SavedGameDetails::AUTOSAVED_LOCA_ID, "a story level's start (the autosave's mark)"});
        needed.push_back({SavedGameDetails::AUTOSAVE_FAILED_LOCA_ID, "a story level's start (a failed autosave)"});
    }
    // F2 says on every screen whether spoken text is on, and each screen says its name.
    for (const char* id : {SpokenTextBehaviour::ON_ID, SpokenTextBehaviour::OFF_ID, SpokenTextBehaviour::UNAVAILABLE_ID})
        needed.push_back({id, "spoken text (F2 on every screen)"});
    if (sceneExists("Language")) {
        needed.push_back({SpokenTextHintBehaviour::HINT_ID, "the language screen (the key of spoken text)"});
        needed.push_back({SpokenTextHintBehaviour::SPOKEN_HINT_ID, "the language screen (the key of spoken text, said)"});
    }
    for (const char* button : {"CloseButton", "PauseButton", "SoundButton"})
        needed.push_back({SpokenTextBehaviour::ButtonNameId(button), "the page's copy of the buttons (a button without text)"});
    for (const char* scene : kSceneNames) {
        // ScreenNameId may give null for a scene. That has to be tested before the pointer is
        // turned into a string, which null must not be.
        const char* id = SpokenTextBehaviour::ScreenNameId(scene);
        if (id && sceneExists(scene)) needed.push_back({id, std::string("spoken text (the name of the screen ") + scene + ")"});
    }
    // Comes last, so ids from patterns are reported before those named in scenes and templates.
    NeedAuthoredIds(needed);
    return needed;
}

}  // namespace

std::vector<std::string> JsonFilesUnder(const std::string& folder) {
    std::vector<std::string> files;
    const fs::path root = engine::Content::Root();
    std::error_code ec;
    // A folder that does not exist is not an error; the caller gets an empty list and its loop
    // does nothing.
    if (!fs::is_directory(root / folder, ec)) return files;
    for (const auto& entry : fs::recursive_directory_iterator(root / folder, ec)) {
        // The extension is compared exactly, so "Level.JSON" is not picked up.
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            files.push_back(fs::relative(entry.path(), root).generic_string());
    }
    // Directory iteration has no defined order. Sorting makes the messages come out in the same
    // order on each run and machine.
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<std::string> NeededTextIds() {
    // Keeps the order and the repeats of the gathered list.
    std::vector<std::string> ids;
    for (const NeededId& n : GatherNeededIds()) ids.push_back(n.id);
    return ids;
}

void CheckTextIds() {
    const std::string tablePath = "Resources/" + std::string(Constants::LOCA_PATH_JSON) + ".json";
    const std::string tableFile = ContentFileName(tablePath);
    // Not const, because the table is moved out of it below.
    std::optional<OrderedJson> json = ReadJson(tablePath, engine::FileKind::TEXT_TABLE, false);
    if (!json) return;
    if (!json->is_object()) {
        engine::Log::Error(tableFile + ": the text table is not an object of sheets");
        return;
    }
    // `json` is moved from here on; use `table` instead.
    const TextTable table(std::move(*json));
    // Runs over the whole table first, which is why the loop below needs to ask only whether an id
    // is there.
    table.CheckEntries(tableFile);

    const std::vector<NeededId> needed = GatherNeededIds();
    const std::string donate = "loc_donate_web_url";
    for (const NeededId& n : needed) {
        if (!table.Holds(n.id))
            engine::Log::Error(tableFile + ": no text id \"" + n.id + "\", needed by " + n.neededBy);
    }
    // The donation page opens only at an address the game will hand to a browser, or names one
    // of the game's own documents, which must then be there in that language.
    std::string at;
    // When the table lacks the id the result is empty and the loop does not run; the loop above
    // reports it if a Donate scene needs it. Otherwise the call has set `at` before the body first
    // reads it.
    for (const auto& [code, url] : table.TextsOf(donate, at)) {
        std::string why;
        // An empty address has been reported by CheckEntries already. For another one that is
        // refused, `why` keeps the reason for the message below.
        if (url.empty() || engine::UrlOpener::IsWebAddress(url, why)) continue;
        const std::string folder(engine::Application::DOCUMENTS_FOLDER);
        std::string file;
        std::string documentWhy;
        // Two ways to fail as a document: the address does not start with the documents folder, or
        // it does and DocumentFile turns it down and says why in `documentWhy`. The name passed on
        // is the address for this language with the folder cut off, so DocumentAddress must keep
        // that folder in front.
        if (url.rfind(folder, 0) != 0) {
            documentWhy = "nor a document of the game (" + folder + "NAME)";
        } else if (engine::UrlOpener::DocumentFile(
                       std::filesystem::path(engine::Content::Root()) / folder,
                       Extensions::DocumentAddress(url, code).substr(folder.size()), file,
                       documentWhy)) {
            continue;
        }
        // Gives both reasons, since the address failed both as a web address and as a document.
        engine::Log::Error(engine::JsonText::Where(
            tableFile, at + "/" + code,
            "the donation page \"" + url + "\" is no web address the game opens (" + why + "), " + documentWhy));
    }
}

}  // namespace yandrel::tools
