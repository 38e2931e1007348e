/*
 * Turns the roads two walkers have recorded into a JSON report and a self-contained HTML page.
 * Both outputs start from the same filtered list of roads and share the helper that describes a
 * single road, so their figures agree. The report derives endings, choices and distant
 * consequences by replaying each road's steps. The page instead gathers texts, pictures and
 * commands per graph node and embeds them as JSON next to the SVG, where its script joins the two
 * by node name. The walks must be finished before either function is called, since the code here
 * reads their roads by pointer and does no walking of its own.
 */
#include "tools/yandrel-content/StoryMap.h"

#include <stb/stb_image_write.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/content/Content.h"
#include "engine/render/PictureDecoder.h"
#include "game/story/DecisionNodeModel.h"
#include "game/story/StoryEndings.h"

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace yandrel::tools {
namespace {

// Level pictures are shown this wide at most; larger ones are scaled down, so that the map
// stays small enough to mail around.
constexpr int kPictureWidth = 320;

// A start other than "tutorial" is reported as "new-game", so the output holds one of these two
// names.
const char* StartName(const Road& r) { return r.start == "tutorial" ? "tutorial" : "new-game"; }

// The ending comics a decision ends the story with, or empty.
std::string EndingOf(const Story& story, const std::string& decision) {
    // Looked up with find rather than at, so a decision the graph does not hold yields an empty
    // ending instead of an exception.
    const auto it = story.graph->Nodes().find(decision);
    if (it == story.graph->Nodes().end()) return {};
    return StoryEndings::EndingOf(*it->second);
}

// The last decision taken settles the ending. Steps without a decision at the tail of the road are
// skipped, but once a decision is found the search stops: if that one ends nothing, the result is
// empty even when an earlier decision has an ending.
std::string RoadEnding(const Story& story, const Road& road) {
    for (auto s = road.steps.rbegin(); s != road.steps.rend(); ++s) {
        if (!s->decision.empty()) return EndingOf(story, s->decision);
    }
    return {};
}

// Gathers the roads that did not get stuck, the new game's first and then the tutorial's. The
// pointers lead into the walkers' own vectors, so both walkers must outlive the result and their
// roads must not change meanwhile. StoryMapHtml uses positions in this list as road numbers.
std::vector<const Road*> CompleteRoads(const RoadWalker& newGame, const RoadWalker& tutorial) {
    std::vector<const Road*> roads;
    for (const RoadWalker* w : {&newGame, &tutorial}) {
        for (const Road& r : w->roads) {
            if (!r.stuck) roads.push_back(&r);
        }
    }
    return roads;
}

// Finds the walker a road came from by its start text, because the merged list no longer tells.
// This relies on the tutorial walker's roads carrying exactly "tutorial".
const RoadWalker& WalkerOf(const Road& r, const RoadWalker& newGame, const RoadWalker& tutorial) {
    return r.start == "tutorial" ? tutorial : newGame;
}

// Describes one road; `w` must be the walker that produced it, since screen names and the reading
// are taken from it. A road without an ending gets null rather than an empty string, which the
// page's script treats as no ending.
Json RoadJson(const RoadWalker& w, const TextTable& table, const Road& road) {
    const RoadReading reading = ReadRoad(w, table, road);
    Json j;
    j["start"] = StartName(road);
    const std::string ending = RoadEnding(w.story_, road);
    j["ending"] = ending.empty() ? Json() : Json(ending);
    j["screens"] = Json::array();
    for (const RoadStep& s : road.steps) j["screens"].push_back(w.ScreenName(s.screen));
    j["words"] = Json::object();
    for (const char* language : kLanguages) j["words"][language] = reading.words.at(language);
    // Rounded to one decimal: 12.34 becomes 123.4, then 123, then 12.3.
    j["minutes"] = std::round(reading.Minutes() * 10.0) / 10.0;
    return j;
}

// Packs three bytes into 24 bits and writes them as four 6-bit digits. Bytes 1, 2, 3 give v =
// 66051, which splits into 0, 16, 8, 3 and so "AQID".
std::string Base64(const std::vector<unsigned char>& bytes) {
    static const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t i = 0;
    // Written as i + 2 < size rather than i < size - 2, because the unsigned subtraction would
    // wrap around for fewer than two bytes.
    for (; i + 2 < bytes.size(); i += 3) {
        const unsigned v = bytes[i] << 16 | bytes[i + 1] << 8 | bytes[i + 2];
        out += {digits[v >> 18], digits[v >> 12 & 63], digits[v >> 6 & 63], digits[v & 63]};
    }
    // One or two bytes may be left over. They keep their high positions in the 24 bits, and "="
    // fills the digits that carry no data: a single byte 1 becomes "AQ==". An empty input reaches
    // neither branch and gives an empty string.
    if (i + 1 == bytes.size()) {
        const unsigned v = bytes[i] << 16;
        out += {digits[v >> 18], digits[v >> 12 & 63], '=', '='};
    } else if (i + 2 == bytes.size()) {
        const unsigned v = bytes[i] << 16 | bytes[i + 1] << 8;
        out += {digits[v >> 18], digits[v >> 12 & 63], digits[v >> 6 & 63], '='};
    }
    return out;
}

// A level's load-screen picture as a data: address, scaled down to kPictureWidth (each pixel
// the mean of the pixels it covers); empty when there is none.
std::string PictureOf(const std::string& levelId) {
    const fs::path file = fs::path(engine::Content::Root()) / kScreenshotFolder / (levelId + ".png");
    std::ifstream in(file, std::ios::binary);
    // A missing picture is an ordinary case: the empty result makes the page leave the image out.
    if (!in) return {};
    const std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    engine::DecodedPicture picture;
    std::string error;
    // A picture that cannot be decoded is treated like a missing one, and the decoder's message is
    // dropped. The width check also protects the division by the width below.
    if (!engine::DecodePng(data, picture, error) || picture.width <= 0) return {};
    const int w = std::min(picture.width, kPictureWidth);
    // Keeps the proportions: 1920 x 1080 becomes 320 x 180. A very flat picture such as 4000 x 10
    // would come to 0 rows, so at least one is kept. Smaller pictures are never enlarged, since w
    // is then their own width.
    const int h = std::max(1, picture.height * w / picture.width);
    std::vector<unsigned char> pixels(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // The source columns this pixel covers, from x0 up to but not including x1. At 500
            // columns scaled to 320, x = 0 covers column 0 and x = 1 covers columns 1 and 2. Each
            // range starts where the previous one ends, so no column is skipped or counted twice.
            const int x0 = x * picture.width / w, x1 = std::max(x0 + 1, (x + 1) * picture.width / w);
            const int y0 = y * picture.height / h, y1 = std::max(y0 + 1, (y + 1) * picture.height / h);
            for (int c = 0; c < 4; ++c) {
                unsigned sum = 0;
                for (int sy = y0; sy < y1; ++sy) {
                    for (int sx = x0; sx < x1; ++sx) sum += picture.rgbaTopDown[(static_cast<size_t>(sy) * picture.width + sx) * 4 + c];
                }
                // Integer mean of the box, rounded down; alpha is averaged in the same way as the
                // colours.
                pixels[(static_cast<size_t>(y) * w + x) * 4 + c] = static_cast<unsigned char>(sum / ((x1 - x0) * (y1 - y0)));
            }
        }
    }
    std::vector<unsigned char> bytes;
    // The PNG writer hands its output to this callback with the context pointer, here `bytes`.
    // Appending rather than assigning keeps the result right however many pieces arrive.
    const auto append = [](void* to, void* data, int size) {
        auto* out = static_cast<std::vector<unsigned char>*>(to);
        out->insert(out->end(), static_cast<unsigned char*>(data), static_cast<unsigned char*>(data) + size);
    };
    // The last argument is the length of a row in bytes, four per pixel with no padding. The
    // writer returns 0 on failure, which again means no picture.
    if (!stbi_write_png_to_func(append, &bytes, w, h, 4, pixels.data(), w * 4)) return {};
    return "data:image/png;base64," + Base64(bytes);
}

// Lists the texts in the order of `ids`, each with one field per language. A text that is absent
// becomes null, while one that exists but is empty stays an empty string; the page shows
// "(missing)" for null alone.
Json TextsJson(const TextTable& table, const std::vector<std::string>& ids) {
    Json texts = Json::array();
    for (const std::string& id : ids) {
        Json t;
        t["id"] = id;
        const auto entry = table.find(id);
        for (const char* language : kLanguages) {
            // The first test must come first: an id unknown to the table has no entry to look
            // into, and so gets null for each language.
            const bool has = entry != table.end() && entry->second.count(language);
            t[language] = has ? Json(entry->second.at(language)) : Json();
        }
        texts.push_back(t);
    }
    return texts;
}

// Keeps the map's own markup out of the data: "</script>" inside a text would end the block.
std::string ScriptSafe(std::string text) {
    // Writes "<\/" for "</". JSON reads "\/" as a plain slash, so the parsed text is unchanged.
    // The replacement is three characters long, hence the step of 3 to continue behind it.
    for (size_t at = 0; (at = text.find("</", at)) != std::string::npos; at += 3) text.replace(at, 2, "<\\/");
    return text;
}

// Graphviz starts its SVG with an XML declaration and a doctype, which HTML does without.
std::string InlineSvg(const std::string& svg) {
    // Text without an "<svg" tag is passed through whole.
    const size_t at = svg.find("<svg");
    return at == std::string::npos ? svg : svg.substr(at);
}

}  // namespace

// Replays the complete roads once per kind of fact, with sets to drop what several roads repeat.
// The JSON type keeps keys in the order they are added, so the order of the sections here is their
// order in the output.
std::string ExploreJson(const Story& story, const RoadWalker& newGame, const RoadWalker& tutorial,
                        const TextTable& table) {
    const std::vector<const Road*> roads = CompleteRoads(newGame, tutorial);
    Json out;
    std::set<std::string> endings;
    for (const Road* r : roads) {
        if (const std::string e = RoadEnding(story, *r); !e.empty()) endings.insert(e);
    }
    // Coming from a set, the endings are distinct and sorted, whatever order the roads have.
    out["endings"] = Json(std::vector<std::string>(endings.begin(), endings.end()));

    // A choice: two or more decisions open at once on a level that lead to different screens.
    out["choices"] = Json::array();
    // Remembers each level with its list of open decisions. Many roads pass the same level, but
    // the same level may appear again when another road finds a different list open there.
    std::set<std::pair<std::string, std::vector<std::string>>> choices;
    for (const Road* r : roads) {
        const RoadWalker& w = WalkerOf(*r, newGame, tutorial);
        for (const RoadStep& s : r->steps) {
            std::vector<std::string> open;
            std::set<std::string> leadsTo;
            for (const auto& [decision, look] : LooksOn(w, s)) {
                if (look != "allowed") continue;
                open.push_back(decision);
                // Uses at, so a decision that LooksOn names must exist in the graph; otherwise
                // this throws.
                const DecisionNodeModel& node = *story.graph->Nodes().at(decision);
                // Joins the next comics and the next level into one destination. Two decisions
                // that reach the same level through different comics therefore count as leading
                // apart. The bar keeps the two parts from running together.
                leadsTo.insert(node.NextComicsScreenId + "|" + story.NextLevelOf(node));
            }
            // Drops levels with a single open decision as well as those where all open decisions
            // share one destination.
            if (leadsTo.size() < 2) continue;
            const std::string level = w.ScreenName(s.screen);
            if (choices.insert({level, open}).second) out["choices"].push_back({{"level", level}, {"decisions", open}});
        }
    }

    // A consequence at a distance: on some road the other decision is taken two or more
    // levels before the level where this one stands.
    out["consequences"] = Json::array();
    // Holds decision, the decision it depends on, and the kind, so a dependency seen on several
    // roads is written once.
    std::set<std::tuple<std::string, std::string, std::string>> consequences;
    for (const Road* r : roads) {
        const RoadWalker& w = WalkerOf(*r, newGame, tutorial);
        // Starts afresh for each road, since what was taken on one road means nothing on another.
        // It maps a decision to the index of the level it was taken on; comics do not advance that
        // index.
        std::map<std::string, int> takenAt;
        int levelIndex = -1;
        for (const RoadStep& s : r->steps) {
            if (s.screen.comics) continue;
            ++levelIndex;
            // Unlike the choices above, this looks at points in any state, because a blocked
            // decision shows a consequence just as an open one does.
            for (const auto& [decision, look] : LooksOn(w, s)) {
                const DecisionNodeModel& node = *story.graph->Nodes().at(decision);
                const auto note = [&](const std::vector<DecisionNodeModel*>& others, const char* kind) {
                    for (const DecisionNodeModel* other : others) {
                        const auto taken = takenAt.find(other->Id);
                        // The distance is counted in levels. A decision taken on level 0 counts
                        // for a point on level 2 (2 - 0 = 2) but not for one on level 1. One not
                        // taken so far on this road is skipped.
                        if (taken == takenAt.end() || levelIndex - taken->second < 2) continue;
                        if (consequences.insert({decision, other->Id, kind}).second)
                            out["consequences"].push_back({{"decision", decision}, {"depends_on", other->Id}, {"kind", kind}});
                    }
                };
                note(node.RequiredDecisions, "requires");
                note(node.BlockingDecisions, "blocked_by");
            }
            // Recorded after the level's points have been examined, so they are compared with
            // earlier choices. If a road takes the same decision again, the later level replaces
            // the earlier one.
            if (!s.decision.empty()) takenAt[s.decision] = levelIndex;
        }
    }

    out["playthroughs"] = Json::array();
    for (const Road* r : roads) out["playthroughs"].push_back(RoadJson(WalkerOf(*r, newGame, tutorial), table, *r));
    // Indented by two spaces. The JSON library throws here if a text is not valid UTF-8.
    return out.dump(2) + "\n";
}

// Builds the data for the page's script first, then joins fixed HTML, the drawing and that data
// into one string. `svg` must use the same node names as the data, or clicking a node shows
// nothing but its name.
std::string StoryMapHtml(const Story& story, const RoadWalker& newGame, const RoadWalker& tutorial,
                         const TextTable& table, const std::string& svg) {
    const std::vector<const Road*> roads = CompleteRoads(newGame, tutorial);
    // Taken from the new game's walk alone, so places reached solely from the tutorial get no
    // command.
    const std::vector<std::string> places = GotoPlaces(newGame, table);
    const std::set<std::string> reachable(places.begin(), places.end());
    // Turns ids into commands in the given order and leaves out those that cannot be reached. With
    // none left the array is empty, and the page says that no road of a new game reaches the node.
    const auto gotoFor = [&](const std::vector<std::string>& ids) {
        Json commands = Json::array();
        for (const std::string& id : ids) {
            if (reachable.count(id)) commands.push_back("yandrel --goto " + id);
        }
        return commands;
    };

    Json data;
    data["roads"] = Json::array();
    // From node name to indices into data["roads"]. The script uses these numbers directly, so
    // each road must be added exactly once and in the order of `roads`.
    std::map<std::string, std::vector<int>> roadsThrough;
    for (size_t i = 0; i < roads.size(); ++i) {
        const RoadWalker& w = WalkerOf(*roads[i], newGame, tutorial);
        data["roads"].push_back(RoadJson(w, table, *roads[i]));
        // A set, so a road that passes the same node more than once is listed there only once.
        std::set<std::string> nodes;
        for (const RoadStep& s : roads[i]->steps) {
            nodes.insert(NodeOf(s.screen));
            if (!s.decision.empty()) nodes.insert(DecisionNode(s.decision));
        }
        for (const std::string& n : nodes) roadsThrough[n].push_back(static_cast<int>(i));
    }
    Json nodes = Json::object();
    // A node that no complete road touches gets an empty array, not null, because the script reads
    // its length.
    const auto roadsOf = [&](const std::string& node) {
        const auto it = roadsThrough.find(node);
        return it == roadsThrough.end() ? Json::array() : Json(it->second);
    };
    for (const auto& [path, level] : story.levels) {
        if (level.test) continue;
        // The level's info text comes first, then the pages of each dialogue in hierarchy order.
        std::vector<std::string> texts{LevelInfoTextId(level.id)};
        for (const DialoguePoint& d : level.dialogues) {
            for (const std::string& page : DialoguePages(table, d.locaId)) texts.push_back(page);
        }
        // The level itself and the start of each of its dialogues are the places offered; later
        // pages get no command of their own.
        std::vector<std::string> targets{level.id};
        for (const DialoguePoint& d : level.dialogues) targets.push_back(d.locaId);
        const std::string node = LevelNode(path);
        // The tutorial's level gets no commands even if its ids are among the reachable places. An
        // empty "picture" makes the script skip the image.
        nodes[node] = {{"kind", "level"},          {"id", level.id},
                       {"name", level.name},       {"texts", TextsJson(table, texts)},
                       {"picture", PictureOf(level.id)}, {"roads", roadsOf(node)},
                       {"goto", path == story.tutorialLevel ? Json::array() : gotoFor(targets)}};
    }
    for (const auto& [id, node] : story.graph->Nodes()) {
        // Both sets of texts are shown, the allowed ones before the blocked ones, whichever state
        // the roads actually meet.
        std::vector<std::string> texts = DecisionTexts(id, "allowed");
        for (const std::string& t : DecisionTexts(id, "blocked")) texts.push_back(t);
        const std::string name = DecisionNode(id);
        nodes[name] = {{"kind", "decision"},
                       {"id", id},
                       {"name", id},
                       {"texts", TextsJson(table, texts)},
                       {"roads", roadsOf(name)},
                       {"goto", gotoFor({id + ":allowed", id + ":blocked"})}};
    }
    for (const auto& [id, comics] : story.comics) {
        // A null entry is a comics that failed to load; it gets no data, so its node, if drawn,
        // shows its name alone.
        if (!comics) continue;
        std::vector<std::string> targets;
        // Places in a comics are numbered from 1, one for each of its texts: three texts give
        // "id:1", "id:2" and "id:3".
        for (size_t i = 1; i <= ComicsTexts(story, id).size(); ++i) targets.push_back(id + ":" + std::to_string(i));
        const std::string name = ComicsNode(id);
        nodes[name] = {{"kind", "comics"},
                       {"id", id},
                       {"name", id},
                       {"texts", TextsJson(table, ComicsTexts(story, id))},
                       {"roads", roadsOf(name)},
                       {"goto", gotoFor(targets)}};
    }
    data["nodes"] = nodes;

    // The page's fixed parts are raw strings that end at the HTML delimiter, so quotes and
    // backslashes in the markup and script need no escaping. The text is cut where the drawing and
    // the data go in.
    std::string html = R"HTML(<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>Story map</title>
<style>
  body { margin: 0; font: 14px/1.4 sans-serif; color: #222; display: flex; height: 100vh; }
  #graph { flex: 1; overflow: auto; background: #fff; }
  #graph svg { display: block; }
  #side { width: 420px; overflow: auto; border-left: 1px solid #ccc; padding: 12px; box-sizing: border-box; background: #fafafa; }
  #search { width: 100%; font-size: 15px; padding: 4px; box-sizing: border-box; }
  #legend div { display: flex; align-items: center; gap: 8px; }
  #legend svg { flex: none; }
  g.node { cursor: pointer; }
  g.node.selected polygon, g.node.selected path, g.node.selected ellipse { stroke: #FF6F00; stroke-width: 4; }
  g.node.match polygon, g.node.match path, g.node.match ellipse { stroke: #FF6F00; stroke-dasharray: 4 2; stroke-width: 3; }
  table { border-collapse: collapse; width: 100%; margin: 4px 0 10px; }
  td, th { border: 1px solid #ddd; padding: 3px 5px; vertical-align: top; text-align: left; }
  th { width: 2.5em; background: #eee; }
  code { background: #eee; padding: 1px 4px; user-select: all; }
  img { max-width: 100%; border: 1px solid #ccc; }
  .muted { color: #777; }
</style>
</head>
<body>
<div id="graph">)HTML";
    html += InlineSvg(svg);
    // The legend's colours and dashes are written out by hand; nothing derives them from the
    // drawing, so a change of line style there has to be repeated here.
    html += R"HTML(</div>
<div id="side">
  <input id="search" type="search" placeholder="Find by id (Lvl_003A, dec_004, com_002_forest)" aria-label="Find by id">
  <div id="legend">
    <h3>Legend</h3>
    <div><svg width="40" height="10"><line x1="0" y1="5" x2="40" y2="5" stroke="#2E7D32" stroke-width="2.2"/></svg>road (a screen leads to the next; walked)</div>
    <div><svg width="40" height="10"><line x1="0" y1="5" x2="40" y2="5" stroke="#9E9E9E" stroke-dasharray="5 3"/></svg>road no start walks</div>
    <div><svg width="40" height="10"><line x1="0" y1="5" x2="40" y2="5" stroke="#6A1B9A" stroke-dasharray="8 3 2 3"/></svg>parent: offered after this decision</div>
    <div><svg width="40" height="10"><line x1="0" y1="5" x2="40" y2="5" stroke="#1565C0" stroke-dasharray="2 2"/></svg>required: open only once this is taken</div>
    <div><svg width="40" height="10"><line x1="0" y1="5" x2="40" y2="5" stroke="#C62828" stroke-dasharray="2 2"/></svg>blocking: taking this blocks it</div>
    <div>boxes: levels · diamonds: decisions · notes: comics</div>
  </div>
  <div id="details"><p class="muted">Select a node to see its texts, its picture, the roads through it and how to go there in the game.</p></div>
</div>
<script id="story-data" type="application/json">)HTML";
    // Escaped as a whole after dumping, which works because "</" can occur in JSON only inside
    // strings. The block stands before the script, so it is already in the document when the
    // script parses it.
    html += ScriptSafe(data.dump());
    // The script indexes the drawing's nodes by title and fills the side panel on selection. Texts
    // are set as text content, so markup in them is displayed rather than interpreted. Its
    // languages EN, SK and CZ are fixed here and must match the keys written from kLanguages.
    // Search covers drawn nodes; Enter prefers an exact id over the first partial match.
    html += R"HTML(</script>
<script>
(function () {
  'use strict';
  const data = JSON.parse(document.getElementById('story-data').textContent);
  const details = document.getElementById('details');
  const nodes = new Map();
  for (const g of document.querySelectorAll('#graph g.node')) {
    const title = g.querySelector('title');
    if (!title) continue;
    const name = title.textContent;
    nodes.set(name, g);
    g.dataset.node = name;
    g.addEventListener('click', () => select(name));
  }
  function el(tag, text, className) {
    const e = document.createElement(tag);
    if (text !== undefined) e.textContent = text;
    if (className) e.className = className;
    return e;
  }
  function select(name) {
    for (const g of nodes.values()) g.classList.remove('selected');
    const g = nodes.get(name);
    if (g) { g.classList.add('selected'); g.scrollIntoView({ block: 'center', inline: 'center' }); }
    const node = data.nodes[name];
    details.replaceChildren();
    details.dataset.node = name;
    if (!node) { details.append(el('p', name, 'muted')); return; }
    details.append(el('h2', node.kind + ' ' + node.id));
    if (node.name !== node.id) details.append(el('p', node.name, 'muted'));
    if (node.picture) { const img = el('img'); img.src = node.picture; img.alt = node.id; details.append(img); }
    details.append(el('h3', 'Texts'));
    for (const t of node.texts) {
      const table = el('table');
      table.className = 'text';
      table.dataset.textId = t.id;
      const caption = el('caption', t.id);
      table.append(caption);
      for (const language of ['EN', 'SK', 'CZ']) {
        const row = el('tr');
        row.append(el('th', language));
        row.append(t[language] === null ? el('td', '(missing)', 'muted') : el('td', t[language]));
        row.lastChild.dataset.language = language;
        table.append(row);
      }
      details.append(table);
    }
    details.append(el('h3', 'Go there'));
    if (node.goto.length === 0) details.append(el('p', 'No road of a new game reaches it.', 'muted'));
    for (const command of node.goto) { const p = el('p'); p.append(el('code', command)); details.append(p); }
    details.append(el('h3', 'Roads through it'));
    if (node.roads.length === 0) details.append(el('p', 'No complete road.', 'muted'));
    for (const i of node.roads) {
      const road = data.roads[i];
      const words = ['EN', 'SK', 'CZ'].map((l) => l + ' ' + road.words[l]).join(', ');
      const p = el('p');
      p.className = 'road';
      p.append(el('b', 'From ' + road.start + (road.ending ? ' to ' + road.ending : '') + ': '));
      p.append(document.createTextNode(road.screens.join(' → ')));
      p.append(el('br'));
      p.append(el('span', words + ' words; about ' + road.minutes + ' minutes', 'muted'));
      details.append(p);
    }
  }
  const search = document.getElementById('search');
  function matches(query) {
    const q = query.trim().toLowerCase();
    if (!q) return [];
    return [...nodes.keys()].filter((name) => {
      const node = data.nodes[name];
      return name.toLowerCase().includes(q) || (node && (node.id.toLowerCase().includes(q) || node.name.toLowerCase().includes(q)));
    });
  }
  search.addEventListener('input', () => {
    const found = new Set(matches(search.value));
    for (const [name, g] of nodes) g.classList.toggle('match', found.has(name));
  });
  search.addEventListener('keydown', (event) => {
    if (event.key !== 'Enter') return;
    const found = matches(search.value);
    const exact = found.find((name) => data.nodes[name] && data.nodes[name].id.toLowerCase() === search.value.trim().toLowerCase());
    if (exact || found.length) select(exact || found[0]);
  });
})();
</script>
</body>
</html>
)HTML";
    return html;
}

}  // namespace yandrel::tools
