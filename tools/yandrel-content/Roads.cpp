/*
 * Walks the story's decision graph depth first and turns the roads it finds into facts, reading
 * times and autopilot scripts. WalkFrom seeds a queue of screens and Walk branches on each open
 * decision, recording what was reached, what was blocked and why, and which roads to keep. The
 * later functions read those kept roads: ReadRoad counts words and walking time, AutopilotScript
 * plays a road to its end, and PlanGoto plays one only up to a wanted place. The walker must
 * therefore have walked before they are called. IsBlocked writes to the shared story graph, so its
 * nodes carry the state of the last question.
 */
#include "tools/yandrel-content/Roads.h"

#include <algorithm>
#include <cstdio>
#include <deque>
#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/content/Content.h"
#include "engine/content/JsonText.h"
#include "game/core/SceneBuildIndex.h"
#include "game/interaction/DialoguePages.h"
#include "game/story/DecisionNodeModel.h"

namespace yandrel::tools {
namespace {

// The node on which finished roads end in walkedEdges. It has no prefix, unlike the nodes named by
// LevelNode, ComicsNode and DecisionNode.
const char* kEnd = "end";
// The agent's own default, for a level whose player has no agent to read.
constexpr float kDefaultWalkSpeed = 3.5f;

// The paths the autopilot clicks: the same windows a player sees.
const char* kAcceptButton = "DecisionWindow(Clone)/Frame/Panel/AcceptedPanel/AcceptButton";
const char* kNextPageButton = "DialogueWindow(Clone)/Frame/Panel/NextButton";
const char* kPlayButton = "TextBand/PlayButton";
const char* kDialogueCloseButton = "DialogueWindow(Clone)/Frame/Panel/CloseButton";
const char* kTutorialOkButton = "DecisionWindow(Clone)/Frame/Panel/BlockedPanel/OkButton";

// Returns the first point that offers the decision, or null; the pointer goes into the level's own
// list and lives as long as that does.
const DecisionPoint* PointOf(const StoryLevel& level, const std::string& decision) {
    for (const DecisionPoint& d : level.points) {
        if (d.decision == decision) return &d;
    }
    return nullptr;
}

// Walks to an interactable of the level and taps it; its window is open a frame later.
std::string OpenPoint(const std::string& levelId, const std::string& objectPath) {
    // The autopilot addresses an object by its level's id and its path within the level.
    const std::string point = levelId + "/" + objectPath;
    return "walkto " + point + "\ntapobject " + point + "\nframes 1\n";
}

std::string LevelStart(const std::string& levelId) {
    return "# level " + levelId + "\nexpect-active " + levelId + "\nwait 0.5\n";
}

// Presses through a comics up to the slide `upTo` (1-based; 0 plays it to its end).
std::string ComicsPresses(const std::string& id, size_t slides, size_t upTo) {
    std::string s = "# comics " + id + "\n";
    // Slide 1 is on screen without a press, so reaching slide n takes n - 1 presses: upTo 3 gives
    // two. Playing to the end takes one press for each slide, the last one leaving the comics.
    const size_t presses = upTo == 0 ? slides : upTo - 1;
    for (size_t i = 0; i < presses; ++i) s += "wait 0.2\nclick " + std::string(kPlayButton) + "\n";
    return s;
}

std::string World(const glm::vec3& p) {
    char text[96];
    // The height is written as 0 and the position's own is dropped: (1.5, 2, -3) becomes "1.500 0
    // -3.000".
    std::snprintf(text, sizeof text, "%.3f 0 %.3f", static_cast<double>(p.x), static_cast<double>(p.z));
    return text;
}

// The tutorial's four steps on its level, as a player takes them: the first tap on the
// ground opens its window; walk into the ring, talk to the character it wants, run into the
// next ring with a double tap, take the decision and end on the closing message's OK.
std::string TutorialSteps(const std::string& levelId, const StoryLevel& level, const DecisionPoint& decision) {
    // The start and both areas are read without a test, so PlaysTutorialSteps must have held for
    // this level.
    std::string s = "# the tutorial's steps\nwait 0.5\ntapworld " + World(*level.playerStart) + "\nwait 1\n";
    s += "tapworld " + World(*level.tutorialWalkArea) + "\nwait 3\n";
    s += "tapobject " + levelId + "/" + level.tutorialTalkPoint + "\nframes 2\nclick " + kDialogueCloseButton +
         "\nframes 2\n";
    s += "doubletapworld " + World(*level.tutorialRunArea) + "\nwait 2\n";
    s += "tapobject " + levelId + "/" + decision.objectPath + "\nframes 2\nclick " + std::string(kAcceptButton) +
         "\nframes 2\nclick " + kTutorialOkButton + "\nframes 3\n";
    // The OK ends the tutorial: its scene goes.
    const int tutorial = ToInt(SceneBuildIndex::Tutorial);
    // The log line is expected word for word, with the scene's number and name, so this text must
    // change together with the game's message.
    s += "expect-log World: scene " + std::to_string(tutorial) + " \"" + kSceneNames[tutorial] + "\" unloaded\n";
    return s;
}

bool PlaysTutorialSteps(const StoryLevel& level) {
    return level.playerStart && level.tutorialWalkArea && level.tutorialRunArea && !level.tutorialTalkPoint.empty();
}

// A whole step as the autopilot plays it.
std::string StepScript(const RoadWalker& w, const RoadStep& step) {
    const Story& story = w.story_;
    if (step.screen.comics) {
        // A comics whose slides cannot be found counts as having none and gets no slide presses.
        const size_t slides = story.SlidesOf(step.screen.key).value_or(0);
        std::string s = ComicsPresses(step.screen.key, slides, 0);
        if (IsEndingComics(step.screen.key)) {
            // The question fades in (background, then text) before its button answers.
            s += "wait 0.2\nclick " + std::string(kPlayButton) + "\nwait 2.5\nclick ReturnButton\nwait 1.5\n";
        }
        return s + "frames 3\n";
    }
    const std::string id = w.ScreenName(step.screen);
    std::string s = LevelStart(id);
    if (step.decision.empty()) return s;  // stuck: nothing to accept
    const StoryLevel* level = story.Level(step.screen.key);
    const DecisionPoint* point = level ? PointOf(*level, step.decision) : nullptr;
    // The tutorial's level (from the tutorial only: a new game starts on the first level).
    if (point && step.screen.key == story.tutorialLevel && story.tutorialLevel != story.firstLevel &&
        PlaysTutorialSteps(*level))
        return s + TutorialSteps(id, *level, *point);
    // A decision without a point on the level falls back to its own id as the object path, so the
    // script still names what it looked for.
    s += OpenPoint(id, point ? point->objectPath : step.decision);
    return s + "click " + kAcceptButton + "\nframes 3\n";
}

// Measures over the ground only: a difference in height adds nothing to the way.
float Distance(const glm::vec3& a, const glm::vec3& b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

size_t EditDistance(const std::string& a, const std::string& b) {
    // The Levenshtein distance with a single row: row[j] is the cost of turning the part of a read
    // so far into the first j characters of b. diagonal keeps the value the row had one place to
    // the left before it was overwritten. "dec_01" and "dec_02" differ by 1.
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t up = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = up;
        }
    }
    return row[b.size()];
}

// One place on a road: what it is called, the other ids that reach it (the texts it shows),
// and the script from the step's start to the moment it is on screen.
struct Place {
    std::string id;
    std::vector<std::string> aliases;
    std::string script;
};

// Lists the places of one step in the order they are offered to a search. Each script begins at
// the step's start and not at the previous place, so any one of them can be appended to the steps
// before it.
std::vector<Place> PlacesOn(const RoadWalker& w, const TextTable& table, const RoadStep& step) {
    const Story& story = w.story_;
    std::vector<Place> places;
    if (step.screen.comics) {
        const std::string& id = step.screen.key;
        const std::vector<std::string> texts = ComicsTexts(story, id);
        const size_t slides = story.SlidesOf(id).value_or(0);
        for (size_t i = 1; i <= texts.size(); ++i) {
            // The slide number is held between 1 and the number of slides: 0 would mean playing
            // the comics to its end. With 3 slides, text 1 needs no press and text 3 two; text 4,
            // an ending's question, also stops at slide 3 here and gets its further press below.
            std::string script = ComicsPresses(id, slides, std::min(i, std::max<size_t>(slides, 1)));
            if (i > slides) script += "wait 0.2\nclick " + std::string(kPlayButton) + "\nwait 2.5\n";  // the question
            places.push_back({id + ":" + std::to_string(i), {texts[i - 1]}, script + "frames 1\n"});
        }
        return places;
    }
    const std::string levelId = w.ScreenName(step.screen);
    const std::string start = LevelStart(levelId);
    places.push_back({levelId, {LevelInfoTextId(levelId)}, start});
    const StoryLevel* level = story.Level(step.screen.key);
    if (!level) return places;
    for (const DialoguePoint& d : level->dialogues) {
        // The dialogue opens on its first page; each later page is turned to with the next button.
        std::string script = start + OpenPoint(levelId, d.objectPath);
        places.push_back({d.locaId, {}, script});
        const std::vector<std::string> pages = DialoguePages(table, d.locaId);
        for (size_t k = 1; k < pages.size(); ++k) {
            // The script grows from page to page, so page 3 holds the presses for pages 2 and 3
            // after the opening.
            script += "click " + std::string(kNextPageButton) + "\nframes 1\n";
            places.push_back({pages[k], {}, script});
        }
    }
    for (const auto& [decision, look] : LooksOn(w, step)) {
        const DecisionPoint* point = PointOf(*level, decision);
        const std::string open = start + OpenPoint(levelId, point ? point->objectPath : decision);
        // A decision is listed twice, with its look and without. The plain id lets a caller ask
        // for the decision in whichever look a road meets first.
        places.push_back({decision + ":" + look, DecisionTexts(decision, look), open});
        places.push_back({decision, {}, open});
    }
    return places;
}

}  // namespace

std::string LevelNode(const std::string& templatePath) { return "level:" + templatePath; }
std::string ComicsNode(const std::string& id) { return "comics:" + id; }
std::string DecisionNode(const std::string& id) { return "decision:" + id; }
// The prefix keeps a level, a comics and a decision of the same name apart in the graph. A level
// is known here by its template path, not by its id.
std::string NodeOf(const RoadScreen& s) { return s.comics ? ComicsNode(s.key) : LevelNode(s.key); }

void RoadWalker::WalkFrom(const std::string& start, const std::string& startNode, const std::string& firstLevel) {
    std::vector<RoadScreen> queue;
    // An opening comics that does not load is left out, so the road begins on the level.
    if (!story_.initialComics.empty() && story_.SlidesOf(story_.initialComics))
        queue.push_back({true, story_.initialComics});
    if (!firstLevel.empty()) queue.push_back({false, firstLevel});
    Road road;
    road.start = start;
    Walk(queue, {}, road, startNode);
}

void RoadWalker::Keep(const Road& road) {
    ++walked;
    // The first kKeptRoads roads are kept whatever they hold; after that a road is kept only if it
    // brings a screen or decision no earlier road had.
    bool adds = roads.size() < kKeptRoads;
    for (const RoadStep& s : road.steps) {
        // The insert stands before the ||, so it runs even when adds is already true. The other
        // way round, screens would go unrecorded and later roads would be kept for things already
        // held.
        adds = held_.insert(s.screen.key).second || adds;
        if (!s.decision.empty()) adds = held_.insert("decision:" + s.decision).second || adds;
    }
    if (adds) roads.push_back(road);
}

bool RoadWalker::IsBlocked(const std::string& id, const std::set<std::string>& accepted) const {
    // The flag is set on every node, not just the accepted ones, so that nothing remains from
    // another branch of the walk. The method is const for the walker but does change the graph.
    for (const auto& [nodeId, node] : story_.graph->Nodes()) node->WasAccepted = accepted.count(nodeId) > 0;
    // An unknown id throws here, so callers first check that the graph has it.
    return story_.graph->Nodes().at(id)->IsBlocked();
}

void RoadWalker::Walk(std::vector<RoadScreen> queue, std::vector<std::string> accepted, Road& road,
                      const std::string& from) {
    // The number of roads can grow with every choice, so the walk stops at a limit. truncated
    // tells that the facts gathered may then be incomplete.
    if (walked >= kMaxWalkedRoads) {
        truncated = true;
        return;
    }
    if (queue.empty()) {  // the final evaluation, then the donation screen
        walkedEdges.insert({from, kEnd});
        // Stuck roads are passed to Keep as well, so walked counts both kinds while whole counts
        // only those that end here.
        Keep(road);
        ++whole;
        // An ending is named by the last decision taken, followed by the closing comics if the
        // road ends on one. Roads that differ only earlier thus share one ending.
        std::string ending;
        for (const RoadStep& s : road.steps) {
            if (!s.decision.empty()) ending = s.decision;
        }
        if (!road.steps.empty() && road.steps.back().screen.comics) ending += " -> " + road.steps.back().screen.key;
        endings.insert(ending);
        // The comparison is strict, so among roads of equal length the first one walked stays the
        // shortest or the longest.
        if (!shortest || road.steps.size() < shortest->steps.size()) shortest = road;
        if (!longest || road.steps.size() > longest->steps.size()) longest = road;
        return;
    }
    const RoadScreen screen = queue.front();
    queue.erase(queue.begin());
    walkedEdges.insert({from, NodeOf(screen)});
    if (screen.comics) {
        reachedComics.insert(screen.key);
        // The one road object is shared by the whole recursion: a step pushed here must be popped
        // before returning, or it would turn up in the sibling branches.
        road.steps.push_back({screen, "", accepted});
        Walk(queue, accepted, road, NodeOf(screen));
        road.steps.pop_back();
        return;
    }
    reachedLevels.insert(screen.key);
    const StoryLevel* level = story_.Level(screen.key);
    const std::set<std::string> acceptedSet(accepted.begin(), accepted.end());
    std::vector<std::string> open;
    if (level) {
        for (const DecisionPoint& p : level->points) {
            if (!story_.graph->Nodes().count(p.decision)) continue;  // validate reports it
            // Two points for the same decision make one branch; otherwise the same roads would be
            // walked and counted twice.
            if (std::find(open.begin(), open.end(), p.decision) != open.end()) continue;
            if (!IsBlocked(p.decision, acceptedSet)) {
                open.push_back(p.decision);
                continue;
            }
            auto& causes = blockedCauses[p.decision];
            const std::vector<std::string> why = BlockedCauses(p.decision, acceptedSet);
            // Only the first road to a given set of causes is kept as its example, so the trail is
            // built just once for each set.
            if (!causes.count(why)) {
                const std::string trail = Trail(road);
                causes[why] = (trail.empty() ? "" : trail + " -> ") + ScreenName(screen);
            }
        }
    }
    // Nothing can be taken here, which also holds for a level the story does not know. The road
    // ends as stuck, and the mark is cleared afterwards because the caller goes on using the same
    // road.
    if (open.empty()) {
        road.steps.push_back({screen, "", accepted});
        road.stuck = true;
        Keep(road);
        if (!stuckOn.count(screen.key)) stuckOn[screen.key] = Describe(road);
        road.stuck = false;
        road.steps.pop_back();
        return;
    }
    for (const std::string& id : open) {
        available.insert(id);
        walkedEdges.insert({NodeOf(screen), DecisionNode(id)});
        // Each decision gets its own copies of the accepted list and the queue, so one branch
        // cannot alter what the next one starts from.
        std::vector<std::string> now = accepted;
        now.push_back(id);
        std::vector<RoadScreen> next = queue;
        const DecisionNodeModel& node = *story_.graph->Nodes().at(id);
        // What the decision point's trigger queues: the comics (when it loads), then the level.
        if (!node.NextComicsScreenId.empty() && story_.SlidesOf(node.NextComicsScreenId))
            next.push_back({true, node.NextComicsScreenId});
        // The new screens join the end of the queue, after any still waiting. A decision that adds
        // neither comics nor level, with nothing waiting, finishes the road.
        if (const std::string lvl = story_.NextLevelOf(node); !lvl.empty()) next.push_back({false, lvl});
        road.steps.push_back({screen, id, accepted});
        Walk(next, now, road, DecisionNode(id));
        road.steps.pop_back();
        // Checked after the pop, so the road is back in order when the walk unwinds.
        if (truncated) return;
    }
}

std::string RoadWalker::ScreenName(const RoadScreen& s) const {
    if (s.comics) return s.key;
    const StoryLevel* l = story_.Level(s.key);
    // A level that is unknown or has no id is shown by its template path.
    return l && !l->id.empty() ? l->id : s.key;
}

std::vector<std::string> RoadWalker::BlockedCauses(const std::string& id, const std::set<std::string>& accepted) const {
    std::vector<std::string> causes;
    // This call also sets the accepted flags on the graph, which WasAnyParentVisited needs below;
    // it must stay first.
    if (!IsBlocked(id, accepted)) return causes;
    const DecisionNodeModel& node = *story_.graph->Nodes().at(id);
    if (accepted.count(id)) causes.push_back("it is taken already");
    // The causes are gathered in a fixed order: taken, parents, requirements, blockers. The lists
    // serve as map keys, so the same situation must give the same sequence.
    if (!node.WasAnyParentVisited()) {
        std::string parents;
        for (const DecisionNodeModel* p : node.ParentDecisions) parents += (parents.empty() ? "" : ", ") + p->Id;
        causes.push_back("no parent is taken (" + parents + ")");
    }
    std::set<std::string> named;  // a link written twice is one reason
    for (const DecisionNodeModel* r : node.RequiredDecisions) {
        if (!accepted.count(r->Id) && named.insert(r->Id + " is not taken").second) causes.push_back(r->Id + " is not taken");
    }
    for (const DecisionNodeModel* b : node.BlockingDecisions) {
        if (accepted.count(b->Id) && named.insert(b->Id + " is taken").second) causes.push_back(b->Id + " is taken");
    }
    return causes;
}

BlockedCauseMap BlockedCausesOf(const RoadWalker& newGame, const RoadWalker& tutorial) {
    BlockedCauseMap all;
    for (const RoadWalker* w : {&newGame, &tutorial}) {
        for (const auto& [id, causes] : w->blockedCauses) {
            // The new game comes first and emplace does not replace, so a cause met from both
            // starts shows the new game's road.
            for (const auto& [why, road] : causes) all[id].emplace(why, (w == &newGame ? "new game: " : "tutorial: ") + road);
        }
    }
    return all;
}

std::vector<std::string> CommonBlockedCause(const std::map<std::vector<std::string>, std::string>& causes) {
    if (causes.empty()) return {};
    // Starts from the first list and strikes out what any other list lacks: {A, B} and {B, C}
    // leave {B}. An empty result for a blocked decision means that no one cause held every time.
    std::vector<std::string> common = causes.begin()->first;
    for (const auto& entry : causes) {
        const std::vector<std::string>& why = entry.first;
        common.erase(std::remove_if(common.begin(), common.end(),
                                    [&](const std::string& c) { return std::find(why.begin(), why.end(), c) == why.end(); }),
                     common.end());
    }
    return common;
}

std::string RoadWalker::Trail(const Road& p) const {
    std::string text;
    for (const RoadStep& s : p.steps) {
        if (!text.empty()) text += " -> ";
        text += ScreenName(s.screen);
        if (!s.decision.empty()) text += " [" + s.decision + "]";
    }
    return text;
}

std::string RoadWalker::Describe(const Road& p) const {
    const std::string text = Trail(p);
    return text + (p.stuck ? " (stuck)" : " -> donation");
}

TextTable LoadTextTable() {
    // A table that cannot be read or parsed comes back empty, without an error of its own.
    TextTable table;
    const std::optional<std::string> text = engine::Content::ReadText("Resources/loca.json", engine::FileKind::TEXT_TABLE);
    if (!text) return table;
    nlohmann::json json;
    std::string error;
    if (!engine::JsonText::Parse(*text, "Resources/loca.json", json, error) || !json.is_object()) return table;
    for (const auto& [sheet, entries] : json.items()) {
        if (!entries.is_object()) continue;
        for (const auto& [id, languages] : entries.items()) {
            if (!languages.is_object()) continue;
            for (const auto& [language, value] : languages.items()) {
                // The sheets are merged into one table by text id. If two sheets hold the same id
                // and language, the one read later wins.
                if (value.is_string()) table[id][language] = value.get<std::string>();
            }
        }
    }
    return table;
}

size_t CountWords(const std::string& text) {
    size_t words = 0;
    bool inWord = false, counted = false;
    for (size_t i = 0; i <= text.size(); ++i) {
        const unsigned char c = i < text.size() ? static_cast<unsigned char>(text[i]) : ' ';
        if (c == ' ' || c == '\n' || c == '\t' || c == '\r') {
            inWord = counted = false;
            continue;
        }
        inWord = true;
        // A letter or digit: ASCII, or the lead byte of a Latin letter with its accents
        // (U+00C0 to U+017F), so that a dash or quotation mark alone is no word.
        const bool letter = std::isalnum(c) || (c >= 0xC3 && c <= 0xC5);
        if (inWord && letter && !counted) {
            ++words;
            counted = true;
        }
    }
    return words;
}

std::vector<std::string> DialoguePages(const TextTable& table, const std::string& id) {
    // Before :: only types and namespaces are looked up, so this names the game's DialoguePages
    // and is not a call to this function.
    return DialoguePages::PageIds(id, [&](const std::string& page) { return table.count(page) > 0; });
}

std::vector<std::string> DecisionTexts(const std::string& decision, const std::string& look) {
    // The look is part of the text id: dec_000 and "allowed" give loc_dec_000_allowed_part_1 and
    // _part_2. It must therefore be one of the two words LooksOn gives.
    return {"loc_" + decision + "_" + look + "_part_1", "loc_" + decision + "_" + look + "_part_2"};
}

bool IsEndingComics(const std::string& comicsId) { return comicsId.rfind("end", 0) == 0; }

std::vector<std::string> ComicsTexts(const Story& story, const std::string& comicsId) {
    std::vector<std::string> texts;
    const size_t slides = story.SlidesOf(comicsId).value_or(0);
    // An ending shows its question after the slides, and that text is numbered as one more slide:
    // 3 slides give 4 ids.
    const size_t shown = slides + (IsEndingComics(comicsId) ? 1 : 0);
    for (size_t i = 1; i <= shown; ++i) texts.push_back("loc_" + comicsId + "_slide_" + std::to_string(i));
    return texts;
}

std::string LevelInfoTextId(const std::string& levelId) {
    // substr(1) throws on an empty string, so that case leaves first. Otherwise the id's first
    // character is replaced by a small l: "L03" gives loc_l03_info_text.
    if (levelId.empty()) return {};
    return "loc_l" + levelId.substr(1) + "_info_text";
}

std::vector<std::pair<std::string, std::string>> LooksOn(const RoadWalker& w, const RoadStep& step) {
    std::vector<std::pair<std::string, std::string>> looks;
    const StoryLevel* level = step.screen.comics ? nullptr : w.story_.Level(step.screen.key);
    if (!level) return looks;
    // Uses what was accepted before the step, so the decision taken on this screen still shows the
    // look the player chose it in.
    const std::set<std::string> accepted(step.acceptedBefore.begin(), step.acceptedBefore.end());
    for (const DecisionPoint& p : level->points) {
        if (!w.story_.graph->Nodes().count(p.decision)) continue;
        if (std::any_of(looks.begin(), looks.end(), [&](const auto& l) { return l.first == p.decision; })) continue;
        looks.push_back({p.decision, w.IsBlocked(p.decision, accepted) ? "blocked" : "allowed"});
    }
    return looks;
}

double RoadReading::Minutes() const {
    const auto en = words.find("EN");
    return (en == words.end() ? 0.0 : static_cast<double>(en->second) / kWordsPerMinute) + walkSeconds / 60.0;
}

RoadReading ReadRoad(const RoadWalker& w, const TextTable& table, const Road& road) {
    RoadReading reading;
    // Each language starts at 0, so one without any text on the road still appears in the result.
    for (const char* language : kLanguages) reading.words[language] = 0;
    const auto read = [&](const std::string& id) {
        const auto entry = table.find(id);
        // An id the table lacks is passed over and not listed in texts. A text that the road shows
        // twice is counted twice.
        if (entry == table.end()) return;
        reading.texts.push_back(id);
        for (const char* language : kLanguages) {
            const auto text = entry->second.find(language);
            if (text != entry->second.end()) reading.words[language] += CountWords(text->second);
        }
    };
    for (const RoadStep& step : road.steps) {
        if (step.screen.comics) {
            for (const std::string& id : ComicsTexts(w.story_, step.screen.key)) read(id);
            continue;
        }
        const StoryLevel* level = w.story_.Level(step.screen.key);
        read(LevelInfoTextId(w.ScreenName(step.screen)));
        if (!level) continue;
        for (const DialoguePoint& d : level->dialogues) {
            for (const std::string& page : DialoguePages(table, d.locaId)) read(page);
        }
        for (const auto& [decision, look] : LooksOn(w, step)) {
            for (const std::string& id : DecisionTexts(decision, look)) read(id);
        }
        // The tutorial's decision turns into its closing message before it is accepted.
        if (road.start == "tutorial" && step.screen.key == w.story_.tutorialLevel && step.decision == "dec_000") {
            read("loc_tutorial_end_part_1");
            read("loc_tutorial_end_part_2");
        }
        // The walk: from where the player appears to every dialogue point, then to every
        // decision point, the accepted one last, each in a straight line over the ground.
        if (!level->playerStart) continue;
        glm::vec3 at = *level->playerStart;
        float distance = 0;
        const auto walkTo = [&](const glm::vec3& p) {
            distance += Distance(at, p);
            at = p;
        };
        for (const DialoguePoint& d : level->dialogues) walkTo(d.position);
        for (const DecisionPoint& p : level->points) {
            // The accepted decision is kept for last because taking it leaves the level. On a
            // stuck step the decision is empty, so the points are visited in their own order.
            if (p.decision != step.decision) walkTo(p.position);
        }
        if (const DecisionPoint* p = PointOf(*level, step.decision)) walkTo(p->position);
        // A speed of zero or less would spoil the division, so the default takes its place: 35
        // units at 3.5 make 10 seconds.
        reading.walkSeconds += distance / (level->playerSpeed > 0 ? level->playerSpeed : kDefaultWalkSpeed);
    }
    return reading;
}

std::string AutopilotScript(const RoadWalker& w, const Road& road) {
    std::ostringstream s;
    s << "# yandrel-content explore --play: " << w.Describe(road) << "\nframes 2\n";
    for (const RoadStep& step : road.steps) s << StepScript(w, step);
    // The closing check expects the donation scene, so the script suits roads that end there and
    // not stuck ones.
    s << "frames 3\nexpect-scene Donate\nquit\n";
    return s.str();
}

std::vector<std::string> GotoPlaces(const RoadWalker& newGame, const TextTable& table) {
    std::vector<std::string> places;
    std::set<std::string> seen;
    for (const Road& road : newGame.roads) {
        for (const RoadStep& step : road.steps) {
            for (const Place& p : PlacesOn(newGame, table, step)) {
                // A place is listed once, where a kept road first meets it. Its aliases are left
                // out, though PlanGoto accepts them too.
                if (seen.insert(p.id).second) places.push_back(p.id);
            }
        }
    }
    return places;
}

GotoPlan PlanGoto(const RoadWalker& newGame, const TextTable& table, const std::string& id) {
    GotoPlan plan;
    // The shortest road first: the fewest screens to play before the place.
    std::vector<const Road*> roads;
    for (const Road& r : newGame.roads) roads.push_back(&r);
    // The sort is stable, so roads of equal length keep the order in which they were walked and
    // the same id gives the same plan each time.
    std::stable_sort(roads.begin(), roads.end(),
                     [](const Road* a, const Road* b) { return a->steps.size() < b->steps.size(); });
    std::vector<std::string> known;
    for (const Road* road : roads) {
        // Holds the script of all steps already passed on this road. A step is added only after
        // its own places were tried, so a match plays the earlier screens in full and its own only
        // up to the place.
        std::string before = "frames 2\n";
        for (const RoadStep& step : road->steps) {
            for (const Place& p : PlacesOn(newGame, table, step)) {
                known.push_back(p.id);
                if (p.id != id && std::find(p.aliases.begin(), p.aliases.end(), id) == p.aliases.end()) continue;
                plan.found = true;
                plan.place = p.id;
                plan.road = newGame.Describe(*road);
                plan.script = "# yandrel --goto " + id + ": " + plan.road + "\n" + before + p.script;
                return plan;
            }
            before += StepScript(newGame, step);
        }
    }
    // Not reached: the same decision in its other look, the same comics or level, or else the
    // place whose name is closest.
    const std::string stem = id.substr(0, id.find(':'));
    plan.why = "no road of a new game reaches " + id;
    for (const std::string& k : known) {
        if (k == stem || k.rfind(stem + ":", 0) == 0) {
            plan.nearest = k;
            return plan;
        }
    }
    size_t best = std::string::npos;
    for (const std::string& k : known) {
        const size_t d = EditDistance(k, id);
        // The comparison is strict, so the first of several equally close names is offered. If no
        // place is known at all, nearest is left as it was.
        if (d < best) {
            best = d;
            plan.nearest = k;
        }
    }
    return plan;
}

}  // namespace yandrel::tools
