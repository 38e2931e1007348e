/*
 * Keeps one list of history entries for the whole process, oldest first, and maps entry kinds to
 * names and back. Add and Reset both pass through Trim, so the stored list never exceeds
 * MAX_ENTRIES.
 */
#include "game/core/RoadHistory.h"

#include <array>
#include <utility>

namespace yandrel {
namespace {

constexpr std::array<std::pair<HistoryEntry::Kind, const char*>, 5> kKindNames = {{
    {HistoryEntry::Kind::LevelText, "level"},
    {HistoryEntry::Kind::Dialogue, "dialogue"},
    {HistoryEntry::Kind::Decision, "decision"},
    {HistoryEntry::Kind::ComicsSlide, "comics"},
    {HistoryEntry::Kind::Question, "question"},
}};

std::vector<HistoryEntry>& Store() {
    static std::vector<HistoryEntry> entries;
    return entries;
}

// Drops from the front, so the newest entries survive: with two entries too many, the first two
// go.
void Trim(std::vector<HistoryEntry>& entries) {
    if (entries.size() > RoadHistory::MAX_ENTRIES)
        entries.erase(entries.begin(), entries.end() - static_cast<std::ptrdiff_t>(RoadHistory::MAX_ENTRIES));
}

}  // namespace

const char* HistoryEntry::KindName(Kind kind) {
    for (const auto& [k, name] : kKindNames) {
        if (k == kind) return name;
    }
    // Reached only for a kind that has no row in kKindNames.
    return "level";
}

// On an unknown name `kind` keeps the value the caller gave it.
bool HistoryEntry::ParseKind(const std::string& name, Kind& kind) {
    for (const auto& [k, n] : kKindNames) {
        if (name == n) {
            kind = k;
            return true;
        }
    }
    return false;
}

// This is the live list, not a copy: a later Add or Reset can invalidate references to its
// elements.
const std::vector<HistoryEntry>& RoadHistory::Entries() { return Store(); }

void RoadHistory::Add(HistoryEntry entry) {
    std::vector<HistoryEntry>& entries = Store();
    entries.push_back(std::move(entry));
    Trim(entries);
}

void RoadHistory::Reset(std::vector<HistoryEntry> entries) {
    Trim(entries);
    Store() = std::move(entries);
}

}  // namespace yandrel
