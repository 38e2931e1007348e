/*
 * Packs the saved game, the autosave, the journal and the settings of a data folder into one line
 * of text, and writes such a text back into a folder. Make gathers the files into Contents, which
 * Encode turns into bytes; these are deflated, framed by a version, a story fingerprint and a
 * checksum, and spelled in base64. Enter undoes this in reverse and checks everything, including
 * that the saves can be continued, before it touches the first file. Encode and Decode must read
 * and write the same fields in the same order, since the bytes carry no field names. Ids are
 * stored as positions in the story's own lists, so both sides must hold the same StoryIndex.
 */
#include "game/persistence/SaveCode.h"

#include <array>
#include <cstdint>
#include <exception>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <vector>

#include "engine/base/Log.h"
#include "engine/files/AtomicFile.h"
#include "engine/files/Deflate.h"
#include "engine/render/PictureDecoder.h"
#include "game/core/Constants.h"
#include "game/persistence/Journal.h"
#include "game/persistence/LoadManager.h"
#include "game/persistence/PlayerProfileModel.h"
#include "game/persistence/PlayerSettings.h"
#include "game/persistence/ProfileSerializer.h"
#include "game/persistence/SavedGameCheck.h"
#include "game/persistence/SavedGameDetails.h"
#include "game/story/DecisionTreeDefinition.h"
#include "game/story/LevelIdParser.h"
#include "game/story/LevelList.h"
#include "game/story/StoryExtensions.h"

namespace yandrel {
namespace {

using Outcome = SaveCode::Result::Outcome;

// Far above any real save, far below what a phone minds holding.
constexpr size_t kMaxContents = 64 * 1024;
// Checked before any decoding; 16384 characters carry at most 12288 bytes.
constexpr size_t kMaxCodeChars = 16 * 1024;
constexpr size_t kHeader = 5;    // version, fingerprint
constexpr size_t kChecksum = 4;  // CRC-32 of all before it

// The ids of this story, in the order of its files, and a fingerprint of them all.
struct StoryIndex {
    // The vectors and maps are inverses: levels[levelAt[id]] is id again. Writer looks ids up in
    // the maps, Reader in the vectors.
    std::vector<std::string> levels, decisions, comics;
    std::map<std::string, size_t> levelAt, decisionAt, comicsAt;
    uint32_t fingerprint = 2166136261u;

    // This is the FNV-1a hash. The 0xFF after each id marks its end, so "ab", "c" and "a", "bc"
    // hash differently; that byte does not occur in UTF-8 text.
    void Mix(const std::string& text) {
        for (unsigned char c : text) fingerprint = (fingerprint ^ c) * 16777619u;
        fingerprint = (fingerprint ^ 0xFFu) * 16777619u;
    }
    // The ids of the level list and the story files; nothing, with `fault`, when unreadable.
    static std::optional<StoryIndex> Read(std::string& fault) {
        StoryIndex index;
        const engine::AssetRef<LevelList> list = Extensions::LoadLevelList(fault);
        if (!list) return std::nullopt;
        for (const LevelList::LevelInfo& info : list->Levels) {
            if (!info.Level) continue;
            const std::string id = LevelIdParser::Parse(info.Level.name());
            // A level listed twice keeps its first position, and the vector grows only when the
            // map did, which keeps the two in step.
            if (index.levelAt.emplace(id, index.levels.size()).second) index.levels.push_back(id);
        }
        try {
            const std::unique_ptr<DecisionTreeDefinition> tree = DecisionTreeDefinition::InitFrom(
                Constants::DECISION_DATA_STAGE1_PATH_JSON, Constants::DECISION_SCREENS_DATA_STAGE1_PATH_JSON);
            for (const auto& [id, node] : tree->Nodes()) {
                index.decisionAt.emplace(id, index.decisions.size());
                index.decisions.push_back(id);
                // Several decisions may lead to the same comics. The map collects each id once
                // with a placeholder 0, and the loop below numbers them in sorted order.
                if (!node->NextComicsScreenId.empty()) index.comicsAt.emplace(node->NextComicsScreenId, 0);
            }
            // The comics the decisions lead to; the opening comics is not among them and is
            // written out.
            for (auto& [id, at] : index.comicsAt) {
                at = index.comics.size();
                index.comics.push_back(id);
            }
        } catch (const std::exception& e) {
            // The tree's loader reports trouble by throwing; here that becomes a fault text, so
            // callers need no handler of their own.
            fault = std::string("the story files cannot be read: ") + e.what();
            return std::nullopt;
        }
        // Order counts as much as spelling: adding, renaming or moving an id shifts what a stored
        // position means, so it has to change the fingerprint. The empty texts mark where one list
        // ends and the next begins.
        for (const std::string& id : index.levels) index.Mix(id);
        index.Mix("");
        for (const std::string& id : index.decisions) index.Mix(id);
        index.Mix("");
        for (const std::string& id : index.comics) index.Mix(id);
        return index;
    }
};

// ---- the contents' bytes

class Writer {
public:
    void Byte(uint8_t b) { bytes.push_back(b); }
    // Seven bits go into each byte, lowest first, and the top bit says that more follow. 300
    // becomes 0xAC 0x02, and anything below 128 takes a single byte.
    void Number(uint64_t n) {
        while (n >= 0x80) {
            bytes.push_back(static_cast<uint8_t>(n | 0x80));
            n >>= 7;
        }
        bytes.push_back(static_cast<uint8_t>(n));
    }
    void Text(const std::string& s) {
        Number(s.size());
        bytes.insert(bytes.end(), s.begin(), s.end());
    }
    // An id by its index in `at` (counted from 2); 1 an empty slot; 0 and the id written out.
    void Id(const std::optional<std::string>& id, const std::map<std::string, size_t>& at) {
        // The third level of the list (index 2) is written as 4. An id the story does not hold is
        // spelled out, so it comes back unchanged.
        if (!id) return Number(1);
        const auto it = at.find(*id);
        if (it != at.end()) return Number(it->second + 2);
        Number(0);
        Text(*id);
    }
    // A list as the length it shares with `before` (a road's lists grow one decision at a
    // time) and the ids after that.
    void Ids(const StringListData& list, const std::map<std::string, size_t>& at, const StringListData& before = {}) {
        // After a list a, b, the list a, b, c is written as 2 shared, 1 new, the id of c and the
        // spare capacity. A list that shrank to a is 1 shared and 0 new.
        size_t shared = 0;
        while (shared < list.items.size() && shared < before.items.size() && list.items[shared] == before.items[shared])
            ++shared;
        Number(shared);
        Number(list.items.size() - shared);
        for (size_t i = shared; i < list.items.size(); ++i) Id(list.items[i], at);
        // Room beyond the items is kept as a difference: capacity 8 with 5 items writes 3, and a
        // capacity at or below the size writes 0.
        Number(list.capacity > static_cast<int32_t>(list.items.size()) ? list.capacity - list.items.size() : 0);
    }
    // Local time "YYYY-MM-DDTHH:MM:SS" as seconds of its own calendar from 2000 (plus one);
    // 0 for anything else.
    // A time as the difference from `before` (zigzag: the journal's times mostly grow).
    void Time(const std::string& text, uint64_t& before) {
        // A text that is no valid time counts as 0, so the step to it goes back to zero and the
        // next time is measured from there.
        const uint64_t now = Seconds(text);
        Signed(static_cast<int64_t>(now) - static_cast<int64_t>(before));
        before = now;
    }
    // Zigzag puts the sign in the lowest bit so that small steps either way stay short: 0, -1, 1,
    // -2 become 0, 1, 2, 3. Adding 1 before negating keeps the smallest int64_t from overflowing.
    void Signed(int64_t n) { Number(n >= 0 ? static_cast<uint64_t>(n) << 1 : (static_cast<uint64_t>(-(n + 1)) << 1) | 1); }
    static uint64_t Seconds(const std::string& text) {
        int y, mo, d, h, mi, s;
        char tail;
        // The length forces zero-padded fields, and the count of 6 means the trailing %c found
        // nothing after the seconds.
        if (text.size() != 19 ||
            std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &y, &mo, &d, &h, &mi, &s, &tail) != 6 || y < 2000 ||
            mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || s > 59 || h < 0 || mi < 0 || s < 0) {
            return 0;
        }
        // The extra 1 keeps 0 free for "no time": 2000-01-01T00:00:00 gives 1, and a day and a
        // second later gives 86402.
        return static_cast<uint64_t>(DaysFromCivil(y, mo, d) - DaysFromCivil(2000, 1, 1)) * 86400 + h * 3600 +
               mi * 60 + s + 1;
    }
    // Days from 1970-01-01 in the Gregorian calendar. The year is taken to start in March, which
    // puts the leap day at its end. 2000-01-01 counts as month 10 of 1999 and gives 10957. The
    // plain division for the era holds for years from 0 up; the callers here start at 2000.
    static int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
        y -= m <= 2;
        const int64_t era = y / 400;
        const int64_t yoe = y - era * 400;
        const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
        const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
        return era * 146097 + doe - 719468;
    }
    std::vector<uint8_t> bytes;
};

// Reads what Writer wrote; any fault sets `bad`, and every read after it gives zeros.
class Reader {
public:
    // The reader keeps a view of the bytes, not a copy, so they must outlive it.
    explicit Reader(std::span<const uint8_t> data) : data_(data) {}
    bool bad = false;
    bool AtEnd() const { return at_ == data_.size(); }

    uint8_t Byte() {
        if (at_ >= data_.size()) return Fail(), 0;
        return data_[at_++];
    }
    uint64_t Number() {
        uint64_t n = 0;
        // Ten bytes are the most a 64-bit number needs; if the tenth still announces another, the
        // data is damaged.
        for (int shift = 0; shift < 64; shift += 7) {
            const uint8_t b = Byte();
            if (bad) return 0;
            n |= static_cast<uint64_t>(b & 0x7F) << shift;
            if (!(b & 0x80)) return n;
        }
        return Fail(), 0;
    }
    size_t Count() {
        // Testing against the bytes left bounds the loops and allocations that use the count
        // before they begin.
        const uint64_t n = Number();
        if (n > data_.size() - at_) return Fail(), 0;  // each item takes at least a byte
        return static_cast<size_t>(n);
    }
    std::string Text() {
        const size_t n = Count();
        if (bad) return {};
        std::string s(reinterpret_cast<const char*>(data_.data() + at_), n);
        at_ += n;
        return s;
    }
    std::optional<std::string> Id(const std::vector<std::string>& ids) {
        const uint64_t n = Number();
        // A failed Number also gives 0 and lands here, so after a fault the result is an empty
        // string and not an empty slot; callers have to look at `bad`.
        if (n == 0) return Text();
        if (n == 1) return std::nullopt;
        if (n - 2 >= ids.size()) return Fail(), std::nullopt;
        return ids[n - 2];
    }
    StringListData Ids(const std::vector<std::string>& ids, const StringListData& before = {}) {
        // `before` must be the same list Writer::Ids was given, or the shared part is filled with
        // the wrong ids.
        StringListData list;
        const uint64_t shared = Number();
        if (shared > before.items.size()) return Fail(), list;
        list.items.assign(before.items.begin(), before.items.begin() + static_cast<std::ptrdiff_t>(shared));
        const size_t n = Count();
        for (size_t i = 0; i < n && !bad; ++i) list.items.push_back(Id(ids));
        // The cap on the spare room keeps the sum within int32_t whatever number was read.
        list.capacity = static_cast<int32_t>(list.items.size() + std::min<uint64_t>(Number(), 1u << 20));
        return list;
    }
    int64_t Signed() {
        // Undoes Writer::Signed: 3 has its lowest bit set and gives -1 - 1 = -2, and 2 gives 1.
        const uint64_t n = Number();
        return n & 1 ? -static_cast<int64_t>(n >> 1) - 1 : static_cast<int64_t>(n >> 1);
    }
    std::string Time(uint64_t& before) {
        // A step back to before zero cannot come from Writer and is a fault. A total of 0 is the
        // empty text; the upper bound falls around the year 9922, so the year fits four digits.
        const int64_t delta = Signed();
        if (bad || (delta < 0 && static_cast<uint64_t>(-delta) > before)) return Fail(), std::string();
        uint64_t n = before + static_cast<uint64_t>(delta);
        before = n;
        // Beyond the year 9999 the text would not be a time the files hold.
        if (n == 0 || n > 250'000'000'000ull) return n ? (Fail(), std::string()) : std::string();
        // Takes off the 1 that Seconds added.
        n -= 1;
        const int64_t days = static_cast<int64_t>(n / 86400) + Writer::DaysFromCivil(2000, 1, 1);
        const int64_t secs = static_cast<int64_t>(n % 86400);
        // The civil date of a day count (the inverse of DaysFromCivil).
        const int64_t z = days + 719468;
        // The day count is split into a 400-year era, a year of that era and a day of a year that
        // starts in March. For 10957 that is era 4, year 399 and day 306, which makes month 10
        // counted from March: January, and so the calendar year after 1999.
        const int64_t era = z / 146097;
        const int64_t doe = z - era * 146097;
        const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
        const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
        const int64_t mp = (5 * doy + 2) / 153;
        const int64_t d = doy - (153 * mp + 2) / 5 + 1;
        const int64_t m = mp < 10 ? mp + 3 : mp - 9;
        const int64_t y = yoe + era * 400 + (m <= 2);
        char text[64];
        std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", static_cast<int>(y), static_cast<int>(m),
                      static_cast<int>(d), static_cast<int>(secs / 3600), static_cast<int>(secs / 60 % 60),
                      static_cast<int>(secs % 60));
        return text;
    }

private:
    // Moving to the end makes every later read fail too. AtEnd() is then true as well, so it
    // proves a full read only together with `bad` being false.
    void Fail() {
        bad = true;
        at_ = data_.size();
    }
    std::span<const uint8_t> data_;
    size_t at_ = 0;
};

// What a code holds.
struct Contents {
    // An absent list and an empty one are different states of the profile, so they stay apart here
    // and in the flag byte.
    std::optional<std::string> savedLevel;
    std::optional<StringListData> accepted;
    bool inTutorial = false;
    std::optional<SavedGameDetails> details, autosave;
    std::vector<LevelStart> starts;
    std::vector<std::string> endings, comics;
    std::map<std::string, std::string> settings;
};

// The bit values are part of the code's format: Encode sets them and Decode tests them, so
// changing one makes existing codes read wrongly.
enum Flag : uint8_t { kLevel = 1, kAccepted = 2, kTutorial = 4, kDetails = 8, kAutosave = 16 };

// The details and the autosave mostly name the saved game's list, and are made about when the
// journal's last start was: each is written against those.
void WriteDetails(Writer& w, const SavedGameDetails& d, const StoryIndex& story, const StringListData& list,
                  uint64_t time) {
    w.Id(d.levelId, story.levelAt);
    w.Ids(d.accepted, story.decisionAt, list);
    w.Byte(d.inTutorial ? 1 : 0);
    // `time` is this call's own copy, so the details and the autosave are both measured from the
    // journal's last start and not from one another.
    w.Time(d.savedAt, time);
    w.Number(static_cast<uint64_t>(std::max<int64_t>(0, d.playedSeconds)));
}

SavedGameDetails ReadDetails(Reader& r, const StoryIndex& story, const StringListData& list, uint64_t time) {
    SavedGameDetails d;
    // Reads in the order WriteDetails wrote; an empty slot for the level becomes an empty id.
    d.levelId = r.Id(story.levels).value_or("");
    d.accepted = r.Ids(story.decisions, list);
    d.inTutorial = r.Byte() != 0;
    d.savedAt = r.Time(time);
    d.playedSeconds = static_cast<int64_t>(r.Number());
    return d;
}

std::vector<uint8_t> Encode(const Contents& c, const StoryIndex& story) {
    Writer w;
    // The flags come first because they tell Decode which of the optional parts follow.
    w.Byte(static_cast<uint8_t>((c.savedLevel ? kLevel : 0) | (c.accepted ? kAccepted : 0) |
                                (c.inTutorial ? kTutorial : 0) | (c.details ? kDetails : 0) |
                                (c.autosave ? kAutosave : 0)));
    if (c.savedLevel) w.Id(c.savedLevel, story.levelAt);
    const StringListData list = c.accepted.value_or(StringListData{});
    if (c.accepted) w.Ids(list, story.decisionAt);
    w.Number(c.starts.size());
    // These three carry over from start to start, so that each is written as its difference from
    // the one before. Played times of 60 and 150 seconds are written as 60 and 90. The history of
    // a start is not written at all; Enter looks for it in the receiving folder.
    StringListData before;
    uint64_t time = 0;
    int64_t played = 0;
    for (const LevelStart& s : c.starts) {
        w.Id(s.levelId, story.levelAt);
        StringListData accepted = StringListData::CopyOf(s.accepted);
        w.Ids(accepted, story.decisionAt, before);
        before = std::move(accepted);
        w.Time(s.reachedAt, time);
        w.Signed(s.playedSeconds - played);
        played = s.playedSeconds;
    }
    // These have to follow the starts, since `time` now holds the last start's time; with no
    // starts it is 0.
    if (c.details) WriteDetails(w, *c.details, story, list, time);
    if (c.autosave) WriteDetails(w, *c.autosave, story, list, time);
    // Both lists are looked up among the comics the decisions lead to, and an id not found there
    // is spelled out.
    for (const auto* ids : {&c.endings, &c.comics}) {
        w.Number(ids->size());
        for (const std::string& id : *ids) w.Id(id, story.comicsAt);
    }
    w.Number(c.settings.size());
    for (const auto& [key, value] : c.settings) {
        w.Text(key);
        w.Text(value);
    }
    return w.bytes;
}

std::optional<Contents> Decode(std::span<const uint8_t> bytes, const StoryIndex& story) {
    Reader r(bytes);
    Contents c;
    const uint8_t flags = r.Byte();
    if (flags & kLevel) c.savedLevel = r.Id(story.levels).value_or("");
    if (flags & kAccepted) c.accepted = r.Ids(story.decisions);
    const StringListData list = c.accepted.value_or(StringListData{});
    c.inTutorial = flags & kTutorial;
    const size_t starts = r.Count();
    // Starts from the same zeros as Encode and moves on in the same steps; one start out of order
    // would shift all that follow.
    StringListData before;
    uint64_t time = 0;
    int64_t played = 0;
    for (size_t i = 0; i < starts && !r.bad; ++i) {
        LevelStart s;
        s.levelId = r.Id(story.levels).value_or("");
        before = r.Ids(story.decisions, before);
        for (const auto& id : before.items) s.accepted.push_back(id.value_or(""));
        s.reachedAt = r.Time(time);
        s.playedSeconds = played += r.Signed();
        c.starts.push_back(std::move(s));
    }
    if (flags & kDetails) c.details = ReadDetails(r, story, list, time);
    if (flags & kAutosave) c.autosave = ReadDetails(r, story, list, time);
    for (auto* ids : {&c.endings, &c.comics}) {
        const size_t n = r.Count();
        for (size_t i = 0; i < n && !r.bad; ++i) ids->push_back(r.Id(story.comics).value_or(""));
    }
    const size_t settings = r.Count();
    for (size_t i = 0; i < settings && !r.bad; ++i) {
        std::string key = r.Text();
        std::string value = r.Text();
        // A value the settings file could not hold is damage, not a setting.
        if (key == "version" || !nlohmann::json::accept(value)) return std::nullopt;
        c.settings[std::move(key)] = std::move(value);
    }
    // One test covers all the reads above. Bytes left over are damage too, as Encode leaves none.
    if (r.bad || !r.AtEnd()) return std::nullopt;
    return c;
}

// ---- the text

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

std::string ToBase64(std::span<const uint8_t> bytes) {
    std::string out;
    uint32_t buffer = 0;
    int bits = 0;
    // Each byte adds 8 bits and each character takes 6, so 3 bytes make 4 characters. The byte
    // 0xFF gives "_" from its top six bits, then "w" from the last two, padded with zeros. No "="
    // is added.
    for (uint8_t b : bytes) {
        buffer = (buffer << 8) | b;
        bits += 8;
        while (bits >= 6) {
            bits -= 6;
            out.push_back(kAlphabet[(buffer >> bits) & 63]);
        }
    }
    if (bits) out.push_back(kAlphabet[(buffer << (6 - bits)) & 63]);
    return out;
}

// Nothing for a character outside the alphabet; spaces and line breaks a copy may add are skipped.
std::optional<std::vector<uint8_t>> FromBase64(const std::string& text) {
    // The bits left at the end must be fewer than 6 and all zero. "_w" gives 0xFF, "_x" is refused
    // for a set padding bit, and a lone "A" for carrying no whole byte.
    std::vector<uint8_t> out;
    uint32_t buffer = 0;
    int bits = 0;
    for (char ch : text) {
        if (ch == ' ' || ch == '\n' || ch == '\r' || ch == '\t') continue;
        int v = -1;
        if (ch >= 'A' && ch <= 'Z') v = ch - 'A';
        else if (ch >= 'a' && ch <= 'z') v = ch - 'a' + 26;
        else if (ch >= '0' && ch <= '9') v = ch - '0' + 52;
        else if (ch == '-') v = 62;
        else if (ch == '_') v = 63;
        // A padding "=" is refused as well, since ToBase64 does not write one.
        if (v < 0) return std::nullopt;
        buffer = (buffer << 6) | static_cast<uint32_t>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<uint8_t>(buffer >> bits));
        }
    }
    // The bits left over are the padding of the last character: zeros in a code we made.
    if (bits >= 6 || (buffer & ((1u << bits) - 1)) != 0) return std::nullopt;
    return out;
}

// Lowest byte first on every machine; GetU32 reads it the same way and needs four readable bytes.
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
uint32_t GetU32(const uint8_t* p) {
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

// ---- the folder

std::optional<PlayerProfileModel> ReadProfile(const std::string& folder) {
    // The folder must already end in a slash, as the name is joined straight on. A profile that is
    // missing, too large or not understood gives nothing.
    const engine::AtomicFile::ReadResult read =
        engine::AtomicFile::Read(folder + Constants::PLAYER_PROFILE_FILENAME, LoadManager::MAX_FILE_BYTES);
    if (!read.Ok()) return std::nullopt;
    ProfileSerializer::ReadResult result = ProfileSerializer::Read(read.bytes);
    return result.profile;
}

// For use before the first file is written: the log line promises that nothing was changed.
// Failures after that point go through `failed` in Enter.
SaveCode::Result Refuse(Outcome outcome, const char* textId, std::string detail) {
    engine::Log::Warning("SaveCode: the code is refused, nothing is changed: " + detail);
    return {outcome, textId, std::move(detail), std::nullopt};
}

// An empty folder stays empty, because a slash alone would turn a relative path into the root.
std::string Slash(const std::string& folder) {
    return folder.empty() || folder.back() == '/' ? folder : folder + "/";
}

}  // namespace

std::string SaveCode::Make(const std::string& dataFolder, std::string& fault) {
    const std::optional<StoryIndex> story = StoryIndex::Read(fault);
    if (!story) return {};
    const std::string folder = Slash(dataFolder);
    Contents c;
    // Without a readable profile the code is still made, just without a saved game.
    if (const std::optional<PlayerProfileModel> profile = ReadProfile(folder)) {
        c.savedLevel = profile->SavedLevelId;
        c.accepted = profile->AcceptedDecisionsId;
        c.inTutorial = profile->HasSavedInTutorial;
    }
    c.details = SavedGameDetails::Read(folder + SavedGameDetails::FILE_NAME);
    c.autosave = SavedGameDetails::Read(folder + SavedGameDetails::AUTOSAVE_FILE_NAME);
    const Journal journal = Journal::Load(folder);
    c.starts = journal.LevelStarts();
    c.endings = journal.Endings();
    c.comics = journal.Comics();
    c.settings = PlayerSettings::Load(folder).Values();

    // The frame is the version, four bytes of fingerprint, the packed contents and four bytes of
    // checksum. The checksum covers all before it, so it has to be added last.
    std::vector<uint8_t> bytes{static_cast<uint8_t>(VERSION)};
    PutU32(bytes, story->fingerprint);
    const std::vector<uint8_t> packed = engine::Deflate(Encode(c, *story));
    bytes.insert(bytes.end(), packed.begin(), packed.end());
    PutU32(bytes, engine::PngChunkCrc(bytes));
    return ToBase64(bytes);
}

SaveCode::Result SaveCode::Enter(const std::string& code, const std::string& dataFolder) {
    if (code.size() > kMaxCodeChars) return Refuse(Outcome::Damaged, DAMAGED_LOCA_ID, "it is far too long");
    const std::optional<std::vector<uint8_t>> bytes = FromBase64(code);
    // The size test makes the fixed offsets used below valid: the shortest frame is 5 + 4 = 9
    // bytes.
    if (!bytes || bytes->size() < kHeader + kChecksum)
        return Refuse(Outcome::Damaged, DAMAGED_LOCA_ID, "it is not a save code or is cut short");
    // The checksum stays CRC-32 in every format, so a changed character is damage, not a version.
    const std::span<const uint8_t> signedPart(bytes->data(), bytes->size() - kChecksum);
    if (engine::PngChunkCrc(signedPart) != GetU32(bytes->data() + signedPart.size()))
        return Refuse(Outcome::Damaged, DAMAGED_LOCA_ID, "its checksum does not match");
    if ((*bytes)[0] != VERSION) {
        return Refuse(Outcome::OtherVersion, OTHER_VERSION_LOCA_ID,
                      "it was made by a game of format " + std::to_string((*bytes)[0]) + ", this one reads " +
                          std::to_string(VERSION));
    }
    std::string fault;
    const std::optional<StoryIndex> story = StoryIndex::Read(fault);
    if (!story) return Refuse(Outcome::WriteFailed, WRITE_FAILED_LOCA_ID, fault);
    // Has to come before Decode, because the positions in the contents would name other ids in
    // another story.
    if (GetU32(bytes->data() + 1) != story->fingerprint)
        return Refuse(Outcome::OtherStory, OTHER_STORY_LOCA_ID, "it was made with another version of the story");
    // The size limit stops a small packed text from unfolding into a huge one.
    const std::optional<std::vector<uint8_t>> plain = engine::Inflate(signedPart.subspan(kHeader), kMaxContents);
    const std::optional<Contents> c = plain ? Decode(*plain, *story) : std::nullopt;
    if (!c) return Refuse(Outcome::Damaged, DAMAGED_LOCA_ID, "its contents cannot be read");

    const std::string folder = Slash(dataFolder);
    // The consent and the language stay this copy's own; the saved game is the code's.
    PlayerProfileModel profile = ReadProfile(folder).value_or(PlayerProfileModel{});
    profile.SavedLevelId = c->savedLevel;
    profile.AcceptedDecisionsId = c->accepted;
    profile.HasSavedInTutorial = c->inTutorial;
    // The label goes into the refusal's text. Both saves are checked before any write, so a faulty
    // autosave also keeps the saved game from being replaced.
    std::vector<std::pair<const char*, PlayerProfileModel>> saves{{"saved game", profile}};
    if (c->autosave) {
        PlayerProfileModel autosave = profile;
        autosave.SavedLevelId = c->autosave->levelId;
        autosave.AcceptedDecisionsId = c->autosave->accepted;
        autosave.HasSavedInTutorial = c->autosave->inTutorial;
        saves.emplace_back("autosave", std::move(autosave));
    }
    for (const auto& [what, save] : saves) {
        const std::vector<SavedGameProblem> problems = SavedGameCheck::Check(save);
        if (!problems.empty())
            return Refuse(Outcome::CannotContinue, CANNOT_CONTINUE_LOCA_ID,
                          std::string("its ") + what + " cannot be continued: " + problems[0].text);
    }

    // Everything is known good: now the files.
    Result failed{Outcome::WriteFailed, WRITE_FAILED_LOCA_ID, "", std::nullopt};
    const std::vector<uint8_t> profileBytes = ProfileSerializer::Write(profile);
    if (const engine::AtomicFile::Status s =
            engine::AtomicFile::Write(folder + Constants::PLAYER_PROFILE_FILENAME, profileBytes);
        !s.ok) {
        failed.detail = s.error;
    }
    // Details the code lacks have their file removed, since what lies in the folder belongs to the
    // save being replaced.
    const std::pair<const std::optional<SavedGameDetails>*, const char*> details[] = {
        {&c->details, SavedGameDetails::FILE_NAME}, {&c->autosave, SavedGameDetails::AUTOSAVE_FILE_NAME}};
    for (const auto& [d, name] : details) {
        if (*d) {
            if (!(*d)->Write(folder + name)) failed.detail = std::string("cannot write ") + name;
        } else if (const engine::AtomicFile::Status s = engine::AtomicFile::Remove(folder + name); !s.ok) {
            failed.detail = s.error;
        }
    }
    // A start this folder already knew keeps the history of what was said on its way there.
    Journal journal = Journal::Load(folder);
    std::vector<LevelStart> starts = c->starts;
    for (LevelStart& s : starts) {
        // The history is copied out while the journal still holds its old starts; after Replace
        // the lookup would search the new ones.
        if (const LevelStart* known = journal.FindStart(s.levelId, s.accepted)) s.history = known->history;
    }
    journal.Replace(std::move(starts), c->endings, c->comics);
    if (!journal.Save()) failed.detail = "cannot write the journal";
    PlayerSettings settings = PlayerSettings::Load(folder);
    // Equal settings leave the file alone. Otherwise the code's values replace the whole map, so a
    // key the code lacks goes too.
    if (settings.Values() != c->settings) {
        settings.ReplaceValues(c->settings);
        if (!settings.Save()) failed.detail = "cannot write the settings";
    }
    // Done after a failed write as well, since some files may have changed. A shared copy left in
    // memory could write its old values over the new ones at its next save.
    Journal::ReleaseShared();
    PlayerSettings::ReleaseShared();
    if (!failed.detail.empty()) {
        engine::Log::Error("SaveCode: " + failed.detail);
        return failed;
    }
    engine::Log::Info("SaveCode: the save code is written into " + folder);
    return {Outcome::Applied, APPLIED_LOCA_ID, "", std::move(profile)};
}

}  // namespace yandrel
