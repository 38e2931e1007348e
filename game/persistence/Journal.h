// What a player has found, kept across games: `journal.json` beside the profile (whose format
// stays as it is). It holds every story level start reached (the level, the decisions accepted
// at that moment, when and after how long a game, and the history of what was said on that
// road up to it), the endings finished and every comics played to its last slide. A later
// visit of a level along the same decisions replaces the earlier one. The main menu's
// chapters, the ending card's count and a comics' Skip read it; a continued game takes its
// history from it.
//
// Like the player's settings it is read with the capped reader, and a file that cannot be
// understood is moved aside with one log line and the journal starts empty; writes are
// atomic and in the browser reach the page's storage like the profile.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "game/core/RoadHistory.h"

namespace yandrel {

struct LevelStart {
    std::string levelId;
    std::vector<std::string> accepted;
    std::string reachedAt;  // local time, "YYYY-MM-DDTHH:MM:SS"
    int64_t playedSeconds = 0;
    std::vector<HistoryEntry> history;
};

class Journal {
public:
    static constexpr const char* FILE_NAME = "journal.json";
    static constexpr int VERSION = 1;

    // The journal of this run, read from the data folder on first use.
    static Journal& Shared();
    // Forgets it (the end of a run); the next Shared() reads the file again.
    static void ReleaseShared();

    // Reads `folder`/journal.json; empty when there is none or it is damaged.
    static Journal Load(const std::string& folder);
    // Writes the file atomically; false (with one log line) when that fails.
    bool Save() const;

    // Each records and saves; a comics or an ending already on record changes nothing.
    void ReachLevelStart(const std::string& levelId, const std::vector<std::string>& accepted, double playedSeconds,
                         const std::vector<HistoryEntry>& history, std::time_t now = std::time(nullptr));
    void FinishEnding(const std::string& endingComicsId);
    void SeeComics(const std::string& comicsId);

    const std::vector<LevelStart>& LevelStarts() const { return starts_; }
    // The start of `levelId` along exactly `accepted`, if it was reached.
    const LevelStart* FindStart(const std::string& levelId, const std::vector<std::string>& accepted) const;
    const std::vector<std::string>& Endings() const { return endings_; }
    bool HasFinishedEnding(const std::string& endingComicsId) const;
    bool HasSeenComics(const std::string& comicsId) const;
    const std::vector<std::string>& Comics() const { return comics_; }
    // Everything at once, as a save code brings it; written by the next Save().
    void Replace(std::vector<LevelStart> starts, std::vector<std::string> endings, std::vector<std::string> comics) {
        starts_ = std::move(starts);
        endings_ = std::move(endings);
        comics_ = std::move(comics);
    }

    // How many of the story's `endings` were finished.
    size_t FoundOf(const std::vector<std::string>& endings) const;
    // "Endings found: 1 of 3" in the chosen language.
    static constexpr const char* ENDINGS_FOUND_LOCA_ID = "loc_endings_found";
    static std::string EndingsFoundText(size_t found, size_t of);
    // The texts the chapters and the history ask for by these ids, and the patterns of a
    // level's name and an ending's title ("loc_" + the level id with a small first letter +
    // "_name", "loc_" + the ending comics + "_title").
    static const std::vector<std::string>& InterfaceTextIds();
    static std::string LevelNameId(const std::string& levelId);
    static std::string EndingTitleId(const std::string& endingComicsId);

    const std::string& path() const { return path_; }

private:
    std::string path_;
    std::vector<LevelStart> starts_;
    std::vector<std::string> endings_;
    std::vector<std::string> comics_;
};

}  // namespace yandrel
