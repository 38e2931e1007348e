// What was said on the road being played, in the order the player saw it: every level's
// information text, every dialogue page with its speaker, every decision window in the look
// it was shown, every comics slide and an ending's question. Only text ids are kept, so the
// history reads in whatever language is chosen when it is shown. It begins empty with a new
// game and the tutorial; a continued game or a chapter start takes the history the journal
// kept for its level start. The windows that show these texts add to it; the journal keeps a
// copy with every level start, and the paused menu's history shows it.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace yandrel {

struct HistoryEntry {
    enum class Kind { LevelText, Dialogue, Decision, ComicsSlide, Question };
    Kind kind = Kind::LevelText;
    std::string textId;
    // A dialogue page: the text id of its speaker's name (empty when no one is named). A
    // decision: the text id of its second part.
    std::string secondId;
    // A decision: its id and the look it was shown in ("allowed", "blocked", "tutorial_end").
    std::string decision;
    std::string look;

    bool operator==(const HistoryEntry& other) const {
        return kind == other.kind && textId == other.textId && secondId == other.secondId &&
               decision == other.decision && look == other.look;
    }

    // "dialogue", "decision", ... as the journal writes it; Parse gives false for another word.
    static const char* KindName(Kind kind);
    static bool ParseKind(const std::string& name, Kind& kind);
};

class RoadHistory {
public:
    // The most entries kept: older ones give way to newer ones.
    static constexpr size_t MAX_ENTRIES = 500;

    static const std::vector<HistoryEntry>& Entries();
    static void Add(HistoryEntry entry);
    // A new road (empty) or the road of a continued game up to its level.
    static void Reset(std::vector<HistoryEntry> entries = {});
};

}  // namespace yandrel
