// The roads through the story: every way a player can go from a new game or from the tutorial
// to the donation screen, what they read and how far they walk on each, and the autopilot
// script that plays a road (or its beginning, up to one place) in the real game. The content
// tool draws and counts them (`yandrel-content explore`), and the game plays one to reach a
// place for an author (`yandrel --goto`), so both link this.
#pragma once

#include <array>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "tools/yandrel-content/Story.h"

namespace yandrel::tools {

struct RoadScreen {
    bool comics = false;
    std::string key;  // comics id, or level template path
};

struct RoadStep {
    RoadScreen screen;
    std::string decision;  // accepted on this level; empty for a comics or a stuck level
    // The decisions accepted when the screen starts, in the order they were accepted.
    std::vector<std::string> acceptedBefore;
};

struct Road {
    std::string start;  // "new game" or "tutorial"
    std::vector<RoadStep> steps;
    bool stuck = false;  // ends on a level where no decision can be accepted
};

class RoadWalker {
public:
    // A walk stops counting beyond this many roads (a story this large is reported as such,
    // with what was found until then).
    static constexpr size_t kMaxWalkedRoads = 100000;
    // Roads kept: this many, and beyond them each one that holds a level or decision none of
    // the kept ones does.
    static constexpr size_t kKeptRoads = 2000;

    explicit RoadWalker(const Story& story) : story_(story) {}

    // Walks every road from a start: its screen queue before the first frame.
    void WalkFrom(const std::string& start, const std::string& startNode, const std::string& firstLevel);

    // Whether the decision is blocked (its window shows the blocked look) with these accepted.
    bool IsBlocked(const std::string& id, const std::set<std::string>& accepted) const;
    // Why the decision's window shows its blocked look with these accepted: each reason that
    // holds, in the order the rule tests them ("it is taken already", "no parent is taken
    // (dec_002)", "dec_000 is not taken", "dec_000 is taken"); empty when it is not blocked.
    std::vector<std::string> BlockedCauses(const std::string& id, const std::set<std::string>& accepted) const;
    // The level id of a level screen ("Lvl_002A"), the comics id of a comics.
    std::string ScreenName(const RoadScreen& s) const;
    // "Lvl_001A [dec_001] -> Lvl_002B [dec_003] -> ... -> donation".
    std::string Describe(const Road& road) const;

    const Story& story_;
    std::set<std::string> reachedLevels;  // template paths
    std::set<std::string> reachedComics;
    std::set<std::string> available;  // decisions that could be accepted somewhere
    std::set<std::pair<std::string, std::string>> walkedEdges;
    std::map<std::string, std::string> stuckOn;  // level template path -> one road that gets stuck there
    std::vector<Road> roads;  // kept, see kKeptRoads
    size_t walked = 0;        // every road, stuck ones included
    size_t whole = 0;         // those that reach the donation screen
    std::set<std::string> endings;  // the last decision, with the ending comics
    // Each decision a road meets blocked (a point of it on a level the road reaches): every
    // distinct cause, with the first road that meets it so, up to that level.
    std::map<std::string, std::map<std::vector<std::string>, std::string>> blockedCauses;
    std::optional<Road> shortest, longest;
    bool truncated = false;

private:
    void Keep(const Road& road);
    void Walk(std::vector<RoadScreen> queue, std::vector<std::string> accepted, Road& road, const std::string& from);
    // The road's screens so far with the decisions taken on them.
    std::string Trail(const Road& road) const;
    std::set<std::string> held_;
};

// Every decision either walk meets blocked, with each distinct cause and a road that meets it so.
using BlockedCauseMap = std::map<std::string, std::map<std::vector<std::string>, std::string>>;
BlockedCauseMap BlockedCausesOf(const RoadWalker& newGame, const RoadWalker& tutorial);
// The reasons that hold on every road of one decision's causes: what one text can name.
std::vector<std::string> CommonBlockedCause(const std::map<std::vector<std::string>, std::string>& causes);

// Graph node names shared by the picture and the story map.
std::string LevelNode(const std::string& templatePath);
std::string ComicsNode(const std::string& id);
std::string DecisionNode(const std::string& id);
std::string NodeOf(const RoadScreen& s);

// The three languages of the text table, in the order every count lists them.
inline constexpr std::array<const char*, 3> kLanguages = {"EN", "SK", "CZ"};

// The texts of the text table (both sheets) by id, each by language; empty when unreadable.
using TextTable = std::map<std::string, std::map<std::string, std::string>>;
TextTable LoadTextTable();
// Words of a text: runs between spaces that hold a letter or a digit.
size_t CountWords(const std::string& text);

// A dialogue's pages: its own text id, then <id>_page_2, <id>_page_3 ... up to the first one
// the table lacks.
std::vector<std::string> DialoguePages(const TextTable& table, const std::string& id);
// The text ids of a decision window in a look ("allowed" or "blocked").
std::vector<std::string> DecisionTexts(const std::string& decision, const std::string& look);
// The text ids of a comics: each slide's, then the question for an ending comics.
std::vector<std::string> ComicsTexts(const Story& story, const std::string& comicsId);
// The level information text of a level id ("Lvl_002A" -> "loc_lvl_002A_info_text").
std::string LevelInfoTextId(const std::string& levelId);
bool IsEndingComics(const std::string& comicsId);

// What a player reads and walks on one road.
struct RoadReading {
    std::map<std::string, size_t> words;  // by language
    double walkSeconds = 0;
    double Minutes() const;  // English read at kWordsPerMinute, plus the walking
    std::vector<std::string> texts;  // every text id read, in order
};
inline constexpr double kWordsPerMinute = 200;
RoadReading ReadRoad(const RoadWalker& walker, const TextTable& table, const Road& road);
// The looks a road shows of each decision on a level step: every point's decision, blocked
// or allowed by what was accepted before the level.
std::vector<std::pair<std::string, std::string>> LooksOn(const RoadWalker& walker, const RoadStep& step);

// The autopilot's script for a road: it steps through every comics, walks to each decision
// point of the road, accepts the decision and at the end wants the donation screen. On the
// tutorial's own level it takes the tutorial's steps (walk, talk, run, decide).
std::string AutopilotScript(const RoadWalker& walker, const Road& road);

// A place `yandrel --goto` can reach. Ids (docs/SCRIPTING.md): a level id ("Lvl_003A"), a
// decision ("dec_004", its first look on the shortest road) or a decision in one look
// ("dec_004:blocked", "dec_004:allowed"), a comics slide ("com_002_forest:2"; the question of
// an ending comics is the slide after its last), or any text id these show.
struct GotoPlan {
    bool found = false;
    std::string place;      // the place reached, in the form above
    std::string road;       // the road taken, described
    std::string script;     // the autopilot up to the moment the place is on screen
    std::string nearest;    // when not found: the nearest place a road reaches
    std::string why;        // when not found: what no road does
};
GotoPlan PlanGoto(const RoadWalker& newGame, const TextTable& table, const std::string& id);
// Every place a road of a new game reaches, in road order (the story map lists their commands).
std::vector<std::string> GotoPlaces(const RoadWalker& newGame, const TextTable& table);

}  // namespace yandrel::tools
