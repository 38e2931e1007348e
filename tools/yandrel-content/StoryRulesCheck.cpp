/*
 * Holds a loaded story against rules and logs each breach with the place in the content to edit;
 * nothing is returned and the story is left as it was. The checks run one after another over the
 * same Story: decisions, ending comics, analytics names, the tutorial's decision, and last the
 * decisions met blocked. They share a lookup from decision id to file position, built first from
 * the screens file. The blocked check also needs both road walks done beforehand, because the
 * walkers are its input.
 */
#include "tools/yandrel-content/StoryRulesCheck.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>

#include "engine/base/Log.h"
#include "engine/content/Content.h"
#include "engine/content/JsonText.h"
#include "game/core/Constants.h"
#include "game/interaction/DecisionNodeBehaviour.h"
#include "game/story/DecisionNodeModel.h"
#include "game/story/IngameScreenBehaviour.h"
#include "game/story/StoryEndings.h"
#include "tools/yandrel-content/Roads.h"

namespace fs = std::filesystem;
using OrderedJson = nlohmann::ordered_json;

namespace yandrel::tools {
namespace {

// Where each decision's screens are written ("file: /DecisionScreensData/2"), the last entry
// of an id as the loader keeps it.
std::map<std::string, std::string> ScreensPlaces() {
    std::map<std::string, std::string> places;
    const std::string path =
        "Resources/" + std::string(Constants::DECISION_SCREENS_DATA_STAGE1_PATH_JSON) + ".json";
    std::string error;
    const std::optional<std::string> text =
        engine::Content::ReadText(path, engine::FileKind::STORY_FILE, &error);
    OrderedJson json;
    // An unreadable, unparsable or wrongly shaped file gives an empty map, and the error text is
    // dropped: this map only improves the places in messages, and placeOf has other places to fall
    // back on.
    if (!text || !engine::JsonText::Parse(*text, ContentFileName(path), json, error) || !json.is_object() ||
        !json.contains("DecisionScreensData") || !json["DecisionScreensData"].is_array())
        return places;
    const OrderedJson& entries = json["DecisionScreensData"];
    for (size_t i = 0; i < entries.size(); ++i) {
        // Entries without a string Id are skipped but still counted by i, so the number in the
        // pointer is the position in the file's array. Assigning through [] lets a later entry of
        // the same id replace an earlier one.
        if (entries[i].is_object() && entries[i].contains("Id") && entries[i]["Id"].is_string())
            places[entries[i]["Id"].get<std::string>()] =
                ContentFileName(path) + ": /DecisionScreensData/" + std::to_string(i);
    }
    return places;
}

// The separator goes in front of an item once the text is no longer empty, so {"a", "b"} with ", "
// gives "a, b", and an empty list gives an empty string.
std::string Join(const std::vector<std::string>& items, const char* between) {
    std::string text;
    for (const std::string& i : items) text += (text.empty() ? "" : between) + i;
    return text;
}

}  // namespace

void CheckStoryRules(const Story& story, bool tutorialRulesAreFaults) {
    const std::map<std::string, std::string> screensAt = ScreensPlaces();
    // The most useful place wins: the decision's entry in the screens file, then its place
    // recorded in the story, then the scene file as a whole. An id unknown to both maps therefore
    // still gets a file to open.
    const auto placeOf = [&](const std::string& id) {
        const auto s = screensAt.find(id);
        if (s != screensAt.end()) return s->second;
        const auto d = story.decisionPlaces.find(id);
        return d != story.decisionPlaces.end() ? d->second : story.sceneFile;
    };

    // Every decision leads on: to a level, or to an ending comics that ends the story.
    const std::vector<std::string> endings = StoryEndings::EndingsOf(*story.graph);
    const std::set<std::string> endingComics(endings.begin(), endings.end());
    for (const auto& [id, node] : story.graph->Nodes()) {
        // Either way on is enough. A decision fails when it names no level and its comics, if it
        // has one, does not count as an ending; the message tells the two failing cases apart by
        // whether a comics is named.
        if (!StoryEndings::EndingOf(*node).empty() || !node->NextLevelScreenId.empty()) continue;
        const std::string& comics = node->NextComicsScreenId;
        engine::Log::Error(
            placeOf(id) + ": the decision " + id + " queues neither a level nor an ending comics (" +
            (comics.empty() ? std::string("no comics") : "the comics " + comics) +
            "): accepting it ends the story without an ending; give it a NextLevelScreenId or a "
            "NextComicsScreenId beginning with \"" +
            StoryEndings::ENDING_COMICS_PREFIX + "\"");
    }

    // A comics the game treats as an ending (its id begins with "end": it asks its closing
    // question) must end the story wherever it is shown, and be an ending somewhere.
    for (const auto& [id, comics] : story.comics) {
        if (!IsEndingComics(id)) continue;
        // The decisions showing this comics are split by whether they also name a next level. With
        // "a" leading to a level and "b" leading nowhere, goesOn is {"a"} and ends is {"b"}, and
        // the comics is still reported, because one road that continues is enough.
        std::vector<std::string> goesOn, ends;
        for (const auto& [decision, node] : story.graph->Nodes()) {
            if (node->NextComicsScreenId == id)
                (node->NextLevelScreenId.empty() ? ends : goesOn).push_back(decision);
        }
        // The opening comics has no decision before it, so the loop above cannot find this
        // showing; it counts as a road that goes on.
        if (story.initialComics == id) goesOn.push_back("the opening of a new game");
        std::string why;
        if (!goesOn.empty()) {
            why = "it is shown by " + Join(goesOn, ", ") + ", and the story goes on after it";
        } else if (ends.empty()) {
            // The causes are tried in order and the first one found is reported. An empty why
            // means that decisions show the comics, that each of them ends there, and that the
            // story lists it among its endings.
            why = "no decision shows it";
        } else if (!endingComics.count(id)) {
            why = "only an id beginning with \"" + std::string(StoryEndings::ENDING_COMICS_PREFIX) +
                  "\" is an ending of the story";
        }
        if (!why.empty())
            engine::Log::Error(
                ContentFileName("Resources/Comics/" + id + ".json") + ": the comics " + id +
                " begins with \"end\", so it asks the closing question of an ending, yet it ends "
                "nothing: " +
                why);
    }

    // Analytics names a screen by its cut name: two screens that share one cannot be told apart.
    // Two levels of one id are the level list's fault already.
    std::map<std::string, std::string> named;  // cut name -> the first screen's description
    // emplace leaves an existing entry alone, so later screens are compared with the first one of
    // that cut name. By the cut the message describes, "harbour_east" and "harbour_west" both
    // become "harbour" and clash. Equal descriptions pass silently, which is how two levels of one
    // id stay out of this report.
    const auto screen = [&](const std::string& name, const std::string& what, const std::string& place) {
        const std::string cut = IngameScreenBehaviour::SpecialParseString(name);
        const auto [it, fresh] = named.emplace(cut, what);
        if (!fresh && it->second != what)
            engine::Log::Error(place + ": " + what + " and " + it->second +
                               " are both reported to analytics as the "
                               "screen \"" +
                               cut +
                               "\" (a screen name is cut to its first 8 characters, or 7 when "
                               "the 8th is \"_\")");
    };
    for (const auto& [path, level] : story.levels) {
        // The tutorial's level takes the first level's name on purpose.
        if (level.test || level.id.empty() || path == story.tutorialLevel) continue;
        screen(level.id, "the level " + level.id, story.PlaceOf(level));
    }
    // Comics go into the same map as the levels, after them, so a comics that clashes with a level
    // is reported at the comics' file.
    for (const auto& [id, comics] : story.comics)
        screen(id, "the comics " + id, ContentFileName("Resources/Comics/" + id + ".json"));

    // The tutorial's decision, on a tutorial level of its own: it teaches deciding and then
    // leads into the story's real beginning with every road still open.
    const std::string tutorialDecision = Constants::INITIAL_DECISION_ID;
    const auto tutorialNode = story.graph->Nodes().find(tutorialDecision);
    // These rules apply only when the tutorial has a level apart from the first one and its
    // decision exists in the graph; otherwise the whole block is skipped.
    if (!story.tutorialLevel.empty() && story.tutorialLevel != story.firstLevel &&
        tutorialNode != story.graph->Nodes().end()) {
        const auto rule = [&](const std::string& place, const std::string& message) {
            const std::string text = place + ": " + message;
            if (tutorialRulesAreFaults) {
                engine::Log::Error(text);
            } else {
                engine::Log::Warning(text + " (a fault once the story's goals are switched on)");
            }
        };
        const DecisionNodeModel& node = *tutorialNode->second;
        for (const auto& [path, level] : story.levels) {
            if (level.test || path == story.tutorialLevel) continue;
            for (const DecisionPoint& p : level.points) {
                if (p.decision == tutorialDecision)
                    rule(p.place, "the tutorial's decision " + tutorialDecision + " stands on " + level.id +
                                      "; it belongs on the tutorial level only, where it chooses nothing for "
                                      "the player");
            }
        }
        // The place is taken from decisionPlaces and not through placeOf, which would prefer the
        // entry in the screens file to the place recorded for the decision itself.
        if (!node.ParentDecisions.empty())
            rule(
                story.decisionPlaces.count(tutorialDecision) ? story.decisionPlaces.at(tutorialDecision)
                                                             : story.sceneFile,
                "the tutorial's decision " + tutorialDecision + " has parents; it is where the story begins");
        // As the decision point looks its next level up: the first character stands for "L".
        const std::string first = Constants::INITIAL_LEVEL_AND_TUTORIAL_ID;
        const std::string next = node.NextLevelScreenId;
        // The empty test comes first, so CapitaliseFirstLetter is not called on an empty id. A
        // right level is still a fault when a comics is queued before it, and the message then
        // names both.
        if (next.empty() || DecisionNodeBehaviour::CapitaliseFirstLetter(next) != first ||
            !node.NextComicsScreenId.empty())
            rule(placeOf(tutorialDecision),
                 "the tutorial's decision " + tutorialDecision +
                     (next.empty() ? std::string(" leads to no level") : " leads to \"" + next + "\"") +
                     (node.NextComicsScreenId.empty() ? "" : " after the comics " + node.NextComicsScreenId) +
                     "; it must lead to " + first +
                     " and show no comics, so that the "
                     "tutorial chooses no road for the player");
    }

    // One blocked look per decision: its text must be true on every road that meets it.
    RoadWalker newGame(story), tutorial(story);
    // Each beginning gets its own walker, so roads from the tutorial stay apart from those of a
    // new game. A beginning without a level leaves its walker unwalked, and it is passed on like
    // that.
    if (!story.firstLevel.empty()) newGame.WalkFrom("new game", "start:new", story.firstLevel);
    if (!story.tutorialLevel.empty()) tutorial.WalkFrom("tutorial", "start:tutorial", story.tutorialLevel);
    for (const auto& [id, causes] : BlockedCausesOf(newGame, tutorial)) {
        // Each entry pairs a list of causes with a road that meets them. Fewer than two entries
        // cannot disagree, and a cause common to all of them gives the blocked text something true
        // to say. This test also guarantees the second entry read below.
        if (causes.size() < 2 || !CommonBlockedCause(causes).empty()) continue;
        const auto& [firstWhy, firstRoad] = *causes.begin();
        const auto& [otherWhy, otherRoad] = *std::next(causes.begin());
        // Only the first two differing entries are quoted, even when there are more, so another
        // may show up after these are settled.
        engine::Log::Warning(placeOf(id) + ": the decision " + id +
                             " is met blocked for causes no one text names: " + "because " +
                             Join(firstWhy, " and ") + " on " + firstRoad + ", and because " +
                             Join(otherWhy, " and ") + " on " + otherRoad +
                             "; split the decision, or write its "
                             "blocked look (loc_" +
                             id + "_blocked_part_1, _part_2) true on both");
    }
}

}  // namespace yandrel::tools
