/*
 * Keeps a record of level starts, finished endings and seen comics in one JSON file that is read
 * into memory once and answered from there. Understand checks the text on the way in, and Save
 * with EntryJson writes the same keys on the way out, so a key changed on one side must change on
 * the other. Each method that records something new alters the lists first and then has Save write
 * the whole file. Shared hands out one journal for the persistent data folder, while Load can make
 * a separate one for another folder.
 */
#include "game/persistence/Journal.h"

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/app/PersistentDataFolder.h"
#include "engine/base/Log.h"
#include "engine/files/AtomicFile.h"
#include "engine/files/FileReader.h"
#include "game/core/AppContext.h"
#include "game/loca/LocaManager.h"
#include "game/story/StoryExtensions.h"

namespace yandrel {
namespace {

using Json = nlohmann::json;

// The pointer is a local static so that it exists by the first call, whichever code makes it.
// Empty means not loaded yet, or released.
std::unique_ptr<Journal>& SharedSlot() {
    static std::unique_ptr<Journal> shared;
    return shared;
}

// Local time without an offset: 19 characters for a four-digit year, well within the buffer. If
// the conversion fails the zeroed buffer gives an empty string.
std::string LocalTime(std::time_t now) {
    std::tm local{};
    char text[32] = {};
    if (localtime_r(&now, &local)) std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
    return text;
}

// Appends as it goes, so a false return can leave the strings before the bad item in `out`. The
// callers drop what was filled when this fails.
bool Strings(const Json& json, std::vector<std::string>& out) {
    if (!json.is_array()) return false;
    for (const Json& item : json) {
        if (!item.is_string()) return false;
        out.push_back(item.get<std::string>());
    }
    return true;
}

// A missing key and a value that is not a string both come back empty, so the caller decides
// whether empty is an error (kind, text, level) or just an absent extra (look, decision).
std::string Field(const Json& json, const char* key) {
    const auto it = json.find(key);
    return it != json.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Why the entry is not one, or empty when it is.
std::string UnderstandEntry(const Json& json, HistoryEntry& entry) {
    if (!json.is_object()) return "a history entry is not an object";
    if (!HistoryEntry::ParseKind(Field(json, "kind"), entry.kind)) return "a history entry has no known kind";
    entry.textId = Field(json, "text");
    if (entry.textId.empty()) return "a history entry names no text";
    // One member serves two keys: the speaker in a dialogue, a second text in the other kinds.
    // EntryJson makes the same choice when writing.
    entry.secondId = Field(json, entry.kind == HistoryEntry::Kind::Dialogue ? "speaker" : "text2");
    entry.decision = Field(json, "decision");
    entry.look = Field(json, "look");
    return {};
}

// Why the text is not a journal, or empty when it is.
std::string Understand(std::string_view text, std::vector<LevelStart>& starts, std::vector<std::string>& endings,
                       std::vector<std::string>& comics) {
    // The false turns exceptions off: bad JSON comes back as a discarded value, which the next
    // line tests.
    const Json json = Json::parse(text, nullptr, false);
    if (json.is_discarded()) return "it is not JSON";
    if (!json.is_object()) return "it is not a JSON object";
    const auto version = json.find("version");
    if (version == json.end() || !version->is_number_integer() || version->get<int64_t>() < 1)
        return "it has no version";
    // `list` returns a reference, to this array when the key is absent, so the array has to
    // outlive every use of the lambda. An absent list thus reads as an empty one.
    const Json none = Json::array();
    const auto list = [&](const char* key) -> const Json& { return json.contains(key) ? json.at(key) : none; };
    if (!Strings(list("endings"), endings)) return "its endings are not a list of texts";
    if (!Strings(list("comics"), comics)) return "its comics are not a list of texts";
    if (!list("levelStarts").is_array()) return "its level starts are not a list";
    for (const Json& item : list("levelStarts")) {
        if (!item.is_object()) return "a level start is not an object";
        LevelStart start;
        start.levelId = Field(item, "level");
        if (start.levelId.empty()) return "a level start names no level";
        // Required, unlike the history below, because the level and its accepted decisions
        // together identify a start in FindStart.
        if (!item.contains("accepted") || !Strings(item.at("accepted"), start.accepted))
            return "a level start has no list of accepted decisions";
        start.reachedAt = Field(item, "reachedAt");
        const auto played = item.find("playedSeconds");
        // Read as a double so that whole and fractional numbers both pass; 12.9 becomes 12.
        // Anything else, zero or a negative number leaves the member's default.
        if (played != item.end() && played->is_number() && played->get<double>() > 0)
            start.playedSeconds = static_cast<int64_t>(played->get<double>());
        if (item.contains("history")) {
            if (!item.at("history").is_array()) return "a level start's history is not a list";
            for (const Json& e : item.at("history")) {
                HistoryEntry entry;
                // One bad entry rejects the whole journal, not just its level start.
                if (std::string why = UnderstandEntry(e, entry); !why.empty()) return why;
                start.history.push_back(std::move(entry));
            }
        }
        starts.push_back(std::move(start));
    }
    return {};
}

// Empty extras are left out, and Field reads a missing key as empty, so an entry comes back from
// the file unchanged.
Json EntryJson(const HistoryEntry& entry) {
    Json json = Json::object();
    json["kind"] = HistoryEntry::KindName(entry.kind);
    json["text"] = entry.textId;
    if (!entry.secondId.empty())
        json[entry.kind == HistoryEntry::Kind::Dialogue ? "speaker" : "text2"] = entry.secondId;
    if (!entry.decision.empty()) json["decision"] = entry.decision;
    if (!entry.look.empty()) json["look"] = entry.look;
    return json;
}

}  // namespace

Journal& Journal::Shared() {
    auto& slot = SharedSlot();
    if (!slot) slot = std::make_unique<Journal>(Load(engine::PersistentDataFolder::Path()));
    return *slot;
}

// Nothing is written here, since each recording method has already called Save. References from
// Shared() end with this call, and the next Shared() reads the file again.
void Journal::ReleaseShared() { SharedSlot().reset(); }

// Always returns a journal with its path set, so Save works even after a failed read. A missing
// file gives an empty journal silently, an unreadable one is left where it is, and a damaged or
// oversized one is moved aside.
Journal Journal::Load(const std::string& folder) {
    Journal journal;
    journal.path_ = folder + "/" + FILE_NAME;
    const engine::FileReader::Result read = engine::FileReader::Read(journal.path_, engine::FileKind::JOURNAL);
    if (read.outcome == engine::FileReader::Result::Outcome::NotFound) return journal;
    std::string why;
    if (read.Ok()) {
        why = Understand(read.text(), journal.starts_, journal.endings_, journal.comics_);
        if (why.empty()) return journal;
        // Understand fills the lists while it checks: if the third level start is bad, the first
        // two are already in. Clearing keeps a half-read journal from being used.
        journal.starts_.clear();
        journal.endings_.clear();
        journal.comics_.clear();
    } else if (read.outcome == engine::FileReader::Result::Outcome::TooLarge) {
        why = read.error;
    } else {
        // Unreadable (a folder, no permission): not ours to move; the game goes on without it.
        engine::Log::Warning("Journal: " + read.error + "; starting without what was found before");
        return journal;
    }
    // Save writes to this same path, so the damaged file is moved first to keep its contents from
    // being replaced.
    const engine::AtomicFile::MoveResult moved = engine::AtomicFile::MoveAside(journal.path_);
    engine::Log::Warning("Journal: " + journal.path_ + " is damaged (" + why + "); " +
                         (moved.ok ? "moved it to " + moved.movedTo : "could not move it aside: " + moved.error) +
                         ", starting without what was found before");
    return journal;
}

bool Journal::Save() const {
    // The ordered type keeps keys as inserted, version first. The history entries use the plain
    // type, whose keys come out sorted.
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["version"] = VERSION;
    json["endings"] = endings_;
    json["comics"] = comics_;
    nlohmann::ordered_json starts = nlohmann::ordered_json::array();
    for (const LevelStart& start : starts_) {
        nlohmann::ordered_json item = nlohmann::ordered_json::object();
        item["level"] = start.levelId;
        item["accepted"] = start.accepted;
        item["reachedAt"] = start.reachedAt;
        item["playedSeconds"] = start.playedSeconds;
        Json history = Json::array();
        for (const HistoryEntry& entry : start.history) history.push_back(EntryJson(entry));
        item["history"] = std::move(history);
        starts.push_back(std::move(item));
    }
    json["levelStarts"] = std::move(starts);
    // One line per level start's history would still be long; compact is what the game reads.
    const std::string text = json.dump() + "\n";
    const engine::AtomicFile::Status status =
        engine::AtomicFile::Write(path_, {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
    // Said once a run: a folder that cannot be written refuses every later write too.
    static bool failureSaid = false;
    // The flag is shared by all journals and silences only the log; the result still reports each
    // failure.
    if (!status.ok && !failureSaid) {
        failureSaid = true;
        engine::Log::Error("Journal: " + status.error + "; what is found from now on is not kept");
    }
    return status.ok;
}

void Journal::ReachLevelStart(const std::string& levelId, const std::vector<std::string>& accepted,
                              double playedSeconds, const std::vector<HistoryEntry>& history, std::time_t now) {
    LevelStart start;
    start.levelId = levelId;
    start.accepted = accepted;
    start.reachedAt = LocalTime(now);
    // Fractions are cut off, 75.8 to 75; zero and negative times are stored as 0.
    start.playedSeconds = playedSeconds > 0 ? static_cast<int64_t>(playedSeconds) : 0;
    // Keeps the newest entries. Were the limit 3, a history of 5 would lose its first 2. The
    // minimum also stops the subtraction below from reaching before the beginning of a short
    // history.
    const size_t keep = std::min(history.size(), RoadHistory::MAX_ENTRIES);
    start.history.assign(history.end() - static_cast<std::ptrdiff_t>(keep), history.end());
    // The decisions are compared in order, so the same ones accepted in another order make a
    // separate start.
    const auto same = std::find_if(starts_.begin(), starts_.end(), [&](const LevelStart& s) {
        return s.levelId == levelId && s.accepted == accepted;
    });
    // Reaching a known start again replaces its time, played seconds and history but keeps its
    // place in the list; a new one goes to the end.
    if (same != starts_.end()) {
        *same = std::move(start);
    } else {
        starts_.push_back(std::move(start));
    }
    Save();
}

void Journal::FinishEnding(const std::string& endingComicsId) {
    // A repeated ending returns before Save, so it costs no file write and the list holds no
    // duplicates from here.
    if (HasFinishedEnding(endingComicsId)) return;
    endings_.push_back(endingComicsId);
    Save();
}

void Journal::SeeComics(const std::string& comicsId) {
    if (HasSeenComics(comicsId)) return;
    comics_.push_back(comicsId);
    Save();
}

// The pointer leads into the list itself, so use it before the next ReachLevelStart, which may
// overwrite the element or move the storage. Null when no start matches both parts.
const LevelStart* Journal::FindStart(const std::string& levelId, const std::vector<std::string>& accepted) const {
    for (const LevelStart& start : starts_) {
        if (start.levelId == levelId && start.accepted == accepted) return &start;
    }
    return nullptr;
}

bool Journal::HasFinishedEnding(const std::string& endingComicsId) const {
    return std::find(endings_.begin(), endings_.end(), endingComicsId) != endings_.end();
}

// Counts among the endings asked about, not all finished ones: asked for A, B, C with B, C, D
// finished, it gives 2.
size_t Journal::FoundOf(const std::vector<std::string>& endings) const {
    size_t found = 0;
    for (const std::string& ending : endings) found += HasFinishedEnding(ending) ? 1 : 0;
    return found;
}

std::string Journal::EndingsFoundText(size_t found, size_t of) {
    std::string text = AppContext::LocaManager ? AppContext::LocaManager->Get(ENDINGS_FOUND_LOCA_ID) : std::string();
    const auto fill = [&text](const std::string& mark, const std::string& value) {
        // Only the first occurrence is filled, and a text without the mark stays as it is. "{0} of
        // {1}" with 2 and 5 becomes "2 of 5", and a translation may put the marks in either order.
        if (const size_t at = text.find(mark); at != std::string::npos) text.replace(at, mark.size(), value);
    };
    fill("{0}", std::to_string(found));
    fill("{1}", std::to_string(of));
    return text;
}

const std::vector<std::string>& Journal::InterfaceTextIds() {
    static const std::vector<std::string> ids = {
        ENDINGS_FOUND_LOCA_ID,        "loc_chapters_title", "loc_chapters_hint", "loc_chapters_start_of_road",
        "loc_chapters_ending_locked", "loc_chapters_back",  "loc_history_title", "loc_history_empty",
        "loc_history_close",          "loc_journal_earlier", "loc_journal_later",
    };
    return ids;
}

std::string Journal::LevelNameId(const std::string& levelId) {
    return "loc_" + Extensions::ToLowercaseFirstLetter(levelId) + "_name";
}

// The id goes in unchanged, without the first-letter step of LevelNameId: "intro" gives
// "loc_intro_title".
std::string Journal::EndingTitleId(const std::string& endingComicsId) { return "loc_" + endingComicsId + "_title"; }

bool Journal::HasSeenComics(const std::string& comicsId) const {
    return std::find(comics_.begin(), comics_.end(), comicsId) != comics_.end();
}

}  // namespace yandrel
