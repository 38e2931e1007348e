/*
 * Parses the decision and screen lists in one forward pass over the JSON text. Cursor holds the
 * position and walks brackets, commas and texts; ReadContainer uses it for the outer object and
 * its single list, and each TryRead supplies the lambda that maps an entry's keys to fields. The
 * first unexpected character or key returns false through all the nested callbacks. Nothing is
 * rolled back, so the output may then be partly filled.
 */
#include "game/story/StoryFileReader.h"

#include <string>

namespace yandrel {
namespace {

// Keeps a view of the text, which must outlive the cursor. The position only moves forward and
// never passes the end; a failed read may already have consumed characters, so callers give up and
// don't try another reading.
class Cursor {
public:
    explicit Cursor(std::string_view text) : s_(text) {}

    void SkipSpace() {
        while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\n' || s_[i_] == '\r' || s_[i_] == '\t')) ++i_;
    }
    // Skips whitespace even when it returns false, but consumes c only on a match, so one token
    // can be probed for and then another.
    bool Take(char c) {
        SkipSpace();
        if (i_ < s_.size() && s_[i_] == c) {
            ++i_;
            return true;
        }
        return false;
    }
    bool AtEnd() {
        SkipSpace();
        return i_ == s_.size();
    }
    // A plain text: printable ASCII without escapes (anything else is left to the full reader).
    bool Text(std::string_view& out) {
        if (!Take('"')) return false;
        const size_t start = i_;
        while (i_ < s_.size()) {
            // Through unsigned char, a byte of 0x80 or more compares as such even where plain char
            // is signed.
            const unsigned char c = static_cast<unsigned char>(s_[i_]);
            if (c == '"') {
                // The view excludes both quotes: for "abc" at the start of the text, start is 1
                // and i_ is 4, giving 3 characters.
                out = s_.substr(start, i_ - start);
                ++i_;
                return true;
            }
            // Since a backslash ends the attempt, the first quote met is the real end of the text
            // and nothing needs unescaping.
            if (c == '\\' || c < 0x20 || c >= 0x80) return false;
            ++i_;
        }
        return false;
    }
    bool Null() {
        SkipSpace();
        // substr cuts the count at the end of the text, so a shorter tail just compares unequal.
        // Letters after the word, as in nullx, pass here and fail at the next Take.
        if (s_.substr(i_, 4) != "null") return false;
        i_ += 4;
        return true;
    }
    bool Text(std::string& out) {
        std::string_view v;
        if (!Text(v)) return false;
        out.assign(v);
        return true;
    }
    bool TextList(std::optional<std::vector<std::string>>& out) {
        if (out || !Take('[')) return false;  // a repeated key is for the full reader to refuse
        // Set before the check for ']', so [] gives an empty list while a missing key leaves the
        // field unset.
        out.emplace();
        if (Take(']')) return true;
        do {
            out->emplace_back();
            if (!Text(out->back())) return false;
        } while (Take(','));
        // Each comma must be followed by another text, so a trailing comma as in ["a",] has
        // already been refused above.
        return Take(']');
    }

    // { "key": value, ... } with `member(key)` reading each value; false on anything else.
    template <class Member>
    bool Object(Member&& member) {
        if (!Take('{')) return false;
        if (Take('}')) return true;
        do {
            std::string_view key;
            // The member is called with the cursor just before the value and must consume exactly
            // that value.
            if (!Text(key) || !Take(':') || !member(key)) return false;
        } while (Take(','));
        return Take('}');
    }
    template <class Element>
    bool List(Element&& element) {
        if (!Take('[')) return false;
        if (Take(']')) return true;
        do {
            if (!element()) return false;
        } while (Take(','));
        return Take(']');
    }

private:
    std::string_view s_;
    size_t i_ = 0;
};

// Keys match field names without regard to letter case, as they do for the full reader.
bool Is(std::string_view key, std::string_view field) {
    if (key.size() != field.size()) return false;
    for (size_t i = 0; i < key.size(); ++i) {
        // Folds A to Z only, independent of the locale; that is enough because Text refuses
        // non-ASCII keys. "ID" matches "Id".
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(key[i]) != lower(field[i])) return false;
    }
    return true;
}

// A text field read once: a repeated key goes to the full reader.
bool Once(Cursor& in, bool& seen, std::string& out) {
    // A flag is needed because an empty text is a valid first value, which a test for emptiness
    // would take for unread.
    if (seen) return false;
    seen = true;
    return in.Text(out);
}

// A screen id read once: a text, or null for none (the shipped screens file writes a decision
// without comics as null), which the full reader reads as an empty text too.
bool OnceOrNull(Cursor& in, bool& seen, std::string& out) {
    if (seen) return false;
    seen = true;
    if (in.Null()) {
        out.clear();
        return true;
    }
    return in.Text(out);
}

template <class Entry, class ReadEntry>
bool ReadContainer(std::string_view json, std::string_view listKey, std::optional<std::vector<Entry>>& list,
                   ReadEntry&& readEntry) {
    Cursor in(json);
    const bool read = in.Object([&](std::string_view key) {
        // Refuses a second list as well as a foreign key, so the container must come in with its
        // list unset.
        if (!Is(key, listKey) || list) return false;
        list.emplace();
        // A guess of one entry per 128 bytes: 1,280,000 bytes reserve room for 10,000 entries.
        // Shorter entries only make the vector grow.
        list->reserve(json.size() / 128);
        return in.List([&] {
            // The entry is filled in place; the reference to it is used only until the next one is
            // appended, which may move the storage.
            list->emplace_back();
            return readEntry(in, list->back());
        });
    });
    // Text after the closing brace is refused, and so is {}, which reads well but leaves the list
    // unset.
    return read && in.AtEnd() && list;
}

}  // namespace

bool StoryFileReader::TryRead(std::string_view json, RawDecisionDataContainer& out) {
    return ReadContainer(json, "DecisionData", out.DecisionData, [](Cursor& in, RawDecisionNodeData& e) {
        // Fresh for each entry. The lists need no such flag, as TextList refuses one that is
        // already set.
        bool id = false;
        return in.Object([&](std::string_view key) {
            if (Is(key, "Id")) return Once(in, id, e.Id);
            if (Is(key, "ParentDecisions")) return in.TextList(e.ParentDecisions);
            if (Is(key, "BlockingDecisions")) return in.TextList(e.BlockingDecisions);
            if (Is(key, "RequiredDecisions")) return in.TextList(e.RequiredDecisions);
            return false;
        });
    });
}

bool StoryFileReader::TryRead(std::string_view json, RawDecisionScreensContainer& out) {
    return ReadContainer(json, "DecisionScreensData", out.DecisionScreensData,
                         [](Cursor& in, RawDecisionScreensData& e) {
                             // Id must be a text; only the three screen ids below may be null.
                             bool id = false, current = false, next = false, comics = false;
                             return in.Object([&](std::string_view key) {
                                 if (Is(key, "Id")) return Once(in, id, e.Id);
                                 if (Is(key, "CurrentLevelScreenId"))
                                     return OnceOrNull(in, current, e.CurrentLevelScreenId);
                                 if (Is(key, "NextLevelScreenId"))
                                     return OnceOrNull(in, next, e.NextLevelScreenId);
                                 if (Is(key, "NextComicsScreenId"))
                                     return OnceOrNull(in, comics, e.NextComicsScreenId);
                                 return false;
                             });
                         });
}

}  // namespace yandrel
