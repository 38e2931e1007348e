/*
 * Walks a story from its new game and from its tutorial, reports what each start can reach, and on
 * request draws, exports or plays the result. Explore loads the story, lets one RoadWalker per
 * start collect the roads, and everything after that only reads those two walkers: the text
 * report, the graph from GraphWriter, the HTML map, the JSON and the choice of paths to play.
 * Graphviz and the game run as child processes through Run. Faults are counted along the way, and
 * the count decides the exit code.
 */
#include "tools/yandrel-content/Explore.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

#include "engine/content/Content.h"
#include "game/core/Constants.h"
#include "game/story/DecisionNodeModel.h"
#include "tools/yandrel-content/Roads.h"
#include "tools/yandrel-content/Story.h"
#include "tools/yandrel-content/StoryMap.h"

// POSIX leaves it to the program to declare this. Run passes it on so that child processes get the
// same environment.
extern char** environ;

namespace fs = std::filesystem;

namespace yandrel::tools {
namespace {

std::string Quote(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        // An unescaped quote would end the DOT string early: a"b has to be written as "a\"b".
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

// Runs a program with its arguments (no shell), standard output and error into files; kills
// it after `limit` seconds. The exit code, or -1 when it could not start or was killed.
int Run(const std::vector<std::string>& args, const std::string& outFile, const std::string& errFile, double limit,
        bool& killed) {
    // Set before anything can fail, so that a caller who gets -1 can tell a time-out (true) from
    // the other causes (false).
    killed = false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The pointers lead into the strings of `args`, which must stay unchanged until the spawn is
    // done. `args` must not be empty, since its first entry is the program, and the closing null
    // marks the end of the list.
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    // The "p" form searches PATH for a name without a slash, as with "dot"; a name with a slash is
    // used as a path. It returns an error number and not -1, hence the test against 0.
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    // Freed before the result is looked at, so both outcomes release it.
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(limit);
    int status = 0;
    while (true) {
        // WNOHANG makes this a poll: 0 means the child is still running, its pid that it has
        // ended, and a negative value that it cannot be waited for. The short sleep below keeps
        // the loop from taking a whole processor.
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) break;
        if (done < 0) return -1;
        if (std::chrono::steady_clock::now() >= deadline) {
            kill(pid, SIGKILL);
            // A killed child still has to be waited for, or it would stay behind as a zombie
            // process.
            waitpid(pid, &status, 0);
            killed = true;
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // A child ended by a signal has no exit code and also gives -1, with `killed` still false.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ReadAll(const std::string& file) {
    // A file that cannot be opened reads as an empty string; the story map step relies on that to
    // notice a missing drawing.
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The first line of a failed run that says why (the script's or the game's own).
std::string WhyFailed(const std::string& errors) {
    std::istringstream lines(errors);
    std::string line, first;
    while (std::getline(lines, line)) {
        if (line.find(".yscript:") != std::string::npos || line.find("the game stopped") != std::string::npos)
            return line;
        // Kept as a fallback: the first line that is not empty is returned only if no later line
        // names a script position or says that the game stopped. With no output at all the result
        // is empty.
        if (first.empty() && !line.empty()) first = line;
    }
    return first;
}

// Writes the story as a Graphviz graph, with the two walks laid over it: all the ways the data
// allows are drawn, and colour and line style show what a walk reached. It holds references only,
// so the story and both walkers must outlive it, and the walks must be finished before Dot is
// called.
class GraphWriter {
public:
    GraphWriter(const Story& story, const RoadWalker& newGame, const RoadWalker& tutorial)
        : story_(story), a_(newGame), b_(tutorial) {}

    // With `parents`, also the decisions' parent links (the story map draws every kind of link).
    std::string Dot(bool parents = false) const {
        std::ostringstream dot;
        dot << "digraph story {\n"
               "  graph [rankdir=TB, fontname=\"DejaVu Sans\", bgcolor=\"white\", nodesep=0.4, ranksep=0.5];\n"
               "  node [fontname=\"DejaVu Sans\", fontsize=11, style=\"filled\", penwidth=1.2];\n"
               "  edge [fontname=\"DejaVu Sans\", fontsize=9];\n";
        // Takes the set to look in as a pointer to a member, so one test serves levels, comics and
        // decisions. Being reached from either start is enough.
        const auto reached = [&](const auto member, const std::string& key) {
            return (a_.*member).count(key) > 0 || (b_.*member).count(key) > 0;
        };
        dot << "  \"start:new\" [label=\"New game\", shape=oval, fillcolor=\"#37474F\", fontcolor=\"white\"];\n";
        if (!story_.tutorialLevel.empty())
            dot << "  \"start:tutorial\" [label=\"Tutorial\", shape=oval, fillcolor=\"#37474F\", fontcolor=\"white\"];\n";
        dot << "  \"end\" [label=\"Donation screen\", shape=doubleoctagon, fillcolor=\"#37474F\", fontcolor=\"white\"];\n";
        std::set<std::string> tutorialOnly;
        for (const auto& [path, level] : story_.levels) {
            // Test levels are left out here and again where the edges from levels are gathered, so
            // that no edge starts from a box that was not drawn.
            if (level.test) continue;
            const bool r = reached(&RoadWalker::reachedLevels, path);
            const bool stuck = a_.stuckOn.count(path) || b_.stuckOn.count(path);
            std::string label = level.name;
            std::string style = "rounded,filled", fill = "#DCEDC8", font = "black";
            // Being stuck outranks being reached: a level that one road passes and another gets
            // stuck on is still shown as stuck.
            if (stuck) {
                label += "\\n(player stuck)";
                fill = "#FFCDD2";
            } else if (!r) {
                label += "\\n(unreachable)";
                style = "rounded,dashed,filled";
                fill = "#F5F5F5";
                font = "#757575";
            }
            dot << "  " << Quote(LevelNode(path)) << " [label=" << Quote(label) << ", shape=box, style=" << Quote(style)
                << ", fillcolor=" << Quote(fill) << ", fontcolor=" << Quote(font) << "];\n";
        }
        // A set, because several decisions may lead to the same comics and it must be drawn once.
        std::set<std::string> comicsShown;
        for (const auto& [id, node] : story_.graph->Nodes()) {
            if (!node->NextComicsScreenId.empty()) comicsShown.insert(node->NextComicsScreenId);
        }
        if (!story_.initialComics.empty()) comicsShown.insert(story_.initialComics);
        for (const std::string& id : comicsShown) {
            // Comics without slides get no node. The edge code makes the same test and leads
            // straight past them, so the two must be changed together.
            if (!story_.SlidesOf(id)) continue;
            const bool r = reached(&RoadWalker::reachedComics, id);
            dot << "  " << Quote(ComicsNode(id)) << " [label=" << Quote(id + (r ? "" : "\\n(unreachable)"))
                << ", shape=note, style=" << Quote(r ? "filled" : "dashed,filled") << ", fillcolor="
                << Quote(r ? "#FFE0B2" : "#F5F5F5") << ", fontcolor=" << Quote(r ? "black" : "#757575") << "];\n";
        }
        for (const auto& [id, node] : story_.graph->Nodes()) {
            const bool r = reached(&RoadWalker::available, id);
            dot << "  " << Quote(DecisionNode(id)) << " [label=" << Quote(id + (r ? "" : "\\n(never available)"))
                << ", shape=diamond, style=" << Quote(r ? "filled" : "dashed,filled") << ", fillcolor="
                << Quote(r ? "#BBDEFB" : "#F5F5F5") << ", fontcolor=" << Quote(r ? "black" : "#B71C1C") << "];\n";
        }

        // Every way the story can go, walked or not.
        std::vector<std::pair<std::string, std::string>> edges;
        // Keeps each edge once, in the order found. Two levels leading to one decision give two
        // edges, but two points for the same decision on one level give a single edge.
        const auto add = [&](const std::string& a, const std::string& b) {
            if (std::find(edges.begin(), edges.end(), std::make_pair(a, b)) == edges.end()) edges.push_back({a, b});
        };
        // Links a start to its level by way of the opening comics. With comics that have slides,
        // the edges are start to comics and comics to level; otherwise there is the single edge
        // from start to level.
        const auto startChain = [&](const std::string& start, const std::string& level) {
            std::string from = start;
            if (!story_.initialComics.empty() && story_.SlidesOf(story_.initialComics)) {
                add(from, ComicsNode(story_.initialComics));
                from = ComicsNode(story_.initialComics);
            }
            if (!level.empty()) add(from, LevelNode(level));
        };
        startChain("start:new", story_.firstLevel);
        if (!story_.tutorialLevel.empty()) startChain("start:tutorial", story_.tutorialLevel);
        for (const auto& [path, level] : story_.levels) {
            if (level.test) continue;
            for (const DecisionPoint& p : level.points) {
                // Graphviz creates a node for any name an edge mentions, so a point whose decision
                // the graph does not have must not give an edge.
                if (story_.graph->Nodes().count(p.decision)) add(LevelNode(path), DecisionNode(p.decision));
            }
        }
        for (const auto& [id, node] : story_.graph->Nodes()) {
            std::string from = DecisionNode(id);
            // The same chain as for a start: decision, then its comics if they have slides, then
            // the next level. When there is no next level the road leads to "end", the donation
            // screen.
            if (!node->NextComicsScreenId.empty() && story_.SlidesOf(node->NextComicsScreenId)) {
                add(from, ComicsNode(node->NextComicsScreenId));
                from = ComicsNode(node->NextComicsScreenId);
            }
            const std::string level = story_.NextLevelOf(*node);
            add(from, level.empty() ? "end" : LevelNode(level));
        }
        for (const auto& [a, b] : edges) {
            // The lookup works only if the walkers recorded the same node ids as used here,
            // including the "start:new" and "start:tutorial" that Explore hands to WalkFrom.
            const bool walked = a_.walkedEdges.count({a, b}) || b_.walkedEdges.count({a, b});
            dot << "  " << Quote(a) << " -> " << Quote(b)
                << (walked ? " [color=\"#2E7D32\", penwidth=2.2]" : " [color=\"#9E9E9E\", style=dashed]") << ";\n";
        }
        // The rules between decisions, beside the roads.
        for (const auto& [id, node] : story_.graph->Nodes()) {
            // Links that state rules carry constraint=false, which keeps them out of the ranking,
            // so that the layout from top to bottom follows the roads alone.
            if (parents) {
                for (const DecisionNodeModel* p : node->ParentDecisions) {
                    dot << "  " << Quote(DecisionNode(p->Id)) << " -> " << Quote(DecisionNode(id))
                        << " [style=dashed, color=\"#6A1B9A\", fontcolor=\"#6A1B9A\", label=\"parent\", "
                           "constraint=false];\n";
                }
            }
            for (const DecisionNodeModel* r : node->RequiredDecisions) {
                dot << "  " << Quote(DecisionNode(r->Id)) << " -> " << Quote(DecisionNode(id))
                    << " [style=dotted, color=\"#1565C0\", fontcolor=\"#1565C0\", label=\"needs\", constraint=false];\n";
            }
            for (const DecisionNodeModel* b : node->BlockingDecisions) {
                dot << "  " << Quote(DecisionNode(b->Id)) << " -> " << Quote(DecisionNode(id))
                    << " [style=dotted, color=\"#C62828\", fontcolor=\"#C62828\", label=\"blocks\", arrowhead=tee, "
                       "constraint=false];\n";
            }
        }
        dot << "}\n";
        return dot.str();
    }

private:
    const Story& story_;
    const RoadWalker& a_;
    const RoadWalker& b_;
};

// Levels, comics and decisions of a road go into one set under their graph node ids. A screen
// visited twice counts once, which is what the gain in CoveringPaths needs.
std::set<std::string> ItemsOf(const Road& p) {
    std::set<std::string> items;
    for (const RoadStep& s : p.steps) {
        items.insert(NodeOf(s.screen));
        if (!s.decision.empty()) items.insert(DecisionNode(s.decision));
    }
    return items;
}

// Paths that together hold every level and decision of the walk that `held` does not: each
// time the one that adds the most not yet held (the shorter of two that add as much), until
// all are held.
std::vector<const Road*> CoveringPaths(const RoadWalker& w, const std::set<std::string>& held = {}) {
    std::set<std::string> wanted;
    const auto itemsOf = ItemsOf;
    for (const Road& p : w.roads) {
        if (p.stuck) continue;
        for (const std::string& i : itemsOf(p)) {
            if (!held.count(i)) wanted.insert(i);
        }
    }
    std::vector<const Road*> chosen;
    while (!wanted.empty()) {
        const Road* best = nullptr;
        size_t bestGain = 0;
        for (const Road& p : w.roads) {
            size_t gain = 0;
            // Each item adds 1 if still wanted and 0 if not, so the gain is the number of new
            // items the road would bring.
            for (const std::string& i : itemsOf(p)) gain += wanted.count(i);
            // If a road of 6 steps adds 3 items and a later one of 4 steps also adds 3, the later
            // one replaces it. With equal gain and equal length the earlier road stays, so the
            // choice is the same on each run over the same roads.
            if (gain > bestGain || (gain == bestGain && best && gain > 0 && p.steps.size() < best->steps.size())) {
                best = &p;
                bestGain = gain;
            }
        }
        // No road adds anything more, so going on would loop for ever.
        if (!best) break;
        // At least one item leaves the set each round, since the gain was above 0; this is what
        // brings the loop to its end.
        for (const std::string& i : itemsOf(*best)) wanted.erase(i);
        chosen.push_back(best);
    }
    return chosen;
}

std::string ExecutableBeside() {
    std::error_code ec;
    // On Linux this link names the running program, whatever the current directory. If it cannot
    // be read, the bare name is returned and Run looks for it in PATH.
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string("yandrel") : (self.parent_path() / "yandrel").string();
}

}  // namespace

// Returns 1 if the story cannot be loaded or if any problem was counted, else 0. Facts go to the
// report and problems to standard error, so a script can rely on the exit code alone.
int Explore(const ExploreOptions& options) {
    std::string why;
    const std::unique_ptr<Story> story = LoadStory(why);
    if (!story) {
        std::fprintf(stderr, "explore: %s\n", why.c_str());
        return 1;
    }
    // With --json standard output carries the JSON alone.
    FILE* report = options.json ? stderr : stdout;
    int problems = 0;
    // Problems are printed at once and counted; adding a check through this function is enough to
    // make it affect the exit code.
    const auto problem = [&](const std::string& text) {
        std::fprintf(stderr, "explore: %s\n", text.c_str());
        ++problems;
    };

    // The two starts are walked apart, so that later messages can say which of them a fault
    // belongs to. A walker whose start is not set stays empty and can still be asked.
    RoadWalker newGame(*story), tutorial(*story);
    if (story->firstLevel.empty()) {
        problem(story->sceneFile + ": a new game has no first level (InitialLevelStage1 of Definitions)");
    } else {
        newGame.WalkFrom("new game", "start:new", story->firstLevel);
    }
    if (!story->tutorialLevel.empty()) tutorial.WalkFrom("tutorial", "start:tutorial", story->tutorialLevel);

    const auto list = [](const std::vector<std::string>& items) {
        std::string text;
        for (const auto& i : items) text += (text.empty() ? "" : ", ") + i;
        return text.empty() ? std::string("none") : text;
    };
    std::fprintf(report, "Story under %s\n", engine::Content::Root().c_str());
    // Each problem names where it is written: the level's entry of the level list (or its
    // template), the decision's entry of the decisions file.
    std::vector<std::string> levels, comics, unreachable, never, unusedComics;
    for (const auto& [path, level] : story->levels) {
        const bool r = newGame.reachedLevels.count(path) || tutorial.reachedLevels.count(path);
        if (r) levels.push_back(level.name);
        // A test level may appear among the reachable ones, but not being reachable is a problem
        // only for a story level.
        if (!r && !level.test) unreachable.push_back(story->PlaceOf(level) + ": the level " + level.name + " (" + path + ")");
    }
    for (const auto& [id, data] : story->comics) {
        if (newGame.reachedComics.count(id) || tutorial.reachedComics.count(id)) {
            comics.push_back(id);
        } else {
            // Comics that no start reaches are mentioned in the report but are not counted as a
            // problem.
            unusedComics.push_back(id);
        }
    }
    // Decisions with a point on a story level. It serves only to add the likely reason to the
    // message for a decision that never becomes available.
    std::set<std::string> onALevel;
    for (const auto& [path, level] : story->levels) {
        if (level.test) continue;
        for (const DecisionPoint& p : level.points) onALevel.insert(p.decision);
    }
    for (const auto& [id, node] : story->graph->Nodes()) {
        if (newGame.available.count(id) || tutorial.available.count(id)) continue;
        const auto place = story->decisionPlaces.find(id);
        // A decision whose own place is not known is reported at the scene file instead.
        never.push_back((place != story->decisionPlaces.end() ? place->second : story->sceneFile) +
                        ": the decision " + id + (onALevel.count(id) ? "" : " (no story level has a point for it)"));
    }
    std::fprintf(report, "  reachable levels: %s\n  reachable comics: %s\n", list(levels).c_str(), list(comics).c_str());
    if (!unusedComics.empty()) std::fprintf(report, "  comics no start reaches: %s\n", list(unusedComics).c_str());
    for (const auto& l : unreachable) problem(l + " cannot be reached from a new game or the tutorial");
    for (const auto& d : never) problem(d + " can never be available");
    // One line per level, with the starts that get stuck there and one play-through that does.
    std::map<std::string, std::pair<std::vector<std::string>, std::string>> stuck;
    for (const RoadWalker* w : {&newGame, &tutorial}) {
        for (const auto& [path, example] : w->stuckOn) {
            auto& [starts, first] = stuck[path];
            starts.push_back(w == &newGame ? "a new game" : "the tutorial");
            // The new game is looked at first, so its example is the one shown when both starts
            // get stuck.
            if (first.empty()) first = example;
        }
    }
    for (const auto& [path, how] : stuck) {
        const StoryLevel* l = story->Level(path);
        std::string starts;
        // For both starts this builds "from a new game and from the tutorial".
        for (const std::string& s : how.first) starts += (starts.empty() ? "from " : " and from ") + s;
        problem((l ? story->PlaceOf(*l) + ": on " + l->id : "on " + path) + " the player is stuck " + starts +
                ", no decision can be accepted: " + how.second);
    }
    for (const RoadWalker* w : {&newGame, &tutorial}) {
        const std::string start = w == &newGame ? "new game" : "tutorial";
        if (w->walked == 0) {
            // A story without a tutorial level is normal, so the tutorial's missing play-throughs
            // are mentioned only if it has one.
            if (w == &newGame || !story->tutorialLevel.empty()) std::fprintf(report, "  %s: no play-through\n", start.c_str());
            continue;
        }
        const Road* shortest = w->shortest ? &*w->shortest : nullptr;
        const Road* longest = w->longest ? &*w->longest : nullptr;
        std::fprintf(report, "  %s: %zu play-through(s)%s, %zu reach the donation screen, %zu ending(s): %s\n", start.c_str(),
                    w->walked, w->truncated ? " (counting stopped there)" : "", w->whole, w->endings.size(),
                    list(std::vector<std::string>(w->endings.begin(), w->endings.end())).c_str());
        // `longest` is used on the strength of `shortest` alone, so the walker has to set the two
        // together.
        if (shortest) {
            std::fprintf(report, "    shortest: %zu screen(s): %s\n", shortest->steps.size(), w->Describe(*shortest).c_str());
            std::fprintf(report, "    longest: %zu screen(s): %s\n", longest->steps.size(), w->Describe(*longest).c_str());
        }
    }

    // Why each decision a road meets blocked is blocked there: its one blocked look must say so.
    for (const auto& [id, causes] : BlockedCausesOf(newGame, tutorial)) {
        std::fprintf(report, "  %s met blocked%s:\n", id.c_str(),
                     causes.size() > 1 && CommonBlockedCause(causes).empty() ? " (no cause common to every road)" : "");
        for (const auto& [why, road] : causes) {
            std::string because;
            for (const std::string& w : why) because += (because.empty() ? "" : " and ") + w;
            std::fprintf(report, "    because %s, e.g. %s\n", because.c_str(), road.c_str());
        }
    }

    // The picture, unless only the facts or the map were asked for.
    std::error_code ec;
    // Writes <stem>.dot once and has Graphviz turn it into one file per format. The .dot file is
    // left in place; the story map, which draws into the temporary directory, removes it itself.
    const auto draw = [&](const std::string& dotText, const std::string& stem, std::vector<std::string> formats) {
        fs::create_directories(fs::path(stem).parent_path(), ec);
        const std::string dotFile = stem + ".dot";
        {
            // The inner block closes the file, and so writes out what is buffered, before Graphviz
            // reads it.
            std::ofstream out(dotFile, std::ios::binary | std::ios::trunc);
            out << dotText;
            if (!out) problem("cannot write " + dotFile);
        }
        for (const std::string& format : formats) {
            const std::string file = stem + "." + format;
            bool killed = false;
            // The process id in the name keeps two runs at the same time from writing to one log.
            const std::string log =
                (fs::temp_directory_path() / ("yandrel-dot-" + std::to_string(getpid()) + ".txt")).string();
            const int rc = Run({"dot", "-T" + format, "-o", file, dotFile}, "/dev/null", log, 60, killed);
            // An exit code of -1 without a kill is taken to mean that the program could not start,
            // hence the hint about the package. Otherwise the message carries what Graphviz wrote
            // to its error output.
            if (rc != 0) {
                problem("Graphviz (dot -T" + format + ") could not draw " + file +
                        (rc == -1 && !killed ? ": is the Debian package graphviz installed?" : ": " + ReadAll(log)));
            }
            fs::remove(log, ec);
        }
    };
    const GraphWriter graph(*story, newGame, tutorial);
    // The picture is the default result. Asking for JSON or the HTML map turns it off, unless an
    // output directory was given as well.
    if (options.outGiven || (!options.json && options.html.empty())) {
        const std::string stem = (fs::path(options.out) / "story-graph").string();
        draw(graph.Dot(), stem, {"svg", "png"});
        std::fprintf(report, "  graph: %s (.svg, .png)\n", stem.c_str());
    }
    const TextTable table = LoadTextTable();
    if (!options.html.empty()) {
        const std::string stem =
            (fs::temp_directory_path() / ("yandrel-story-map-" + std::to_string(getpid()))).string();
        // The map needs the drawing only as text to put into the page, so it is made under a
        // temporary name, read back and removed.
        draw(graph.Dot(true), stem, {"svg"});
        const std::string svg = ReadAll(stem + ".svg");
        fs::remove(stem + ".dot", ec);
        fs::remove(stem + ".svg", ec);
        // An empty drawing means that draw failed and has already reported it, so no page is
        // written and any earlier one stays as it is.
        if (!svg.empty()) {
            std::ofstream out(options.html, std::ios::binary | std::ios::trunc);
            out << StoryMapHtml(*story, newGame, tutorial, table, svg);
            if (!out) problem("cannot write " + options.html);
            std::fprintf(report, "  story map: %s\n", options.html.c_str());
        }
    }
    // Problems and report go to standard error in this mode, so this is the only thing a reader of
    // standard output gets.
    if (options.json) std::fputs(ExploreJson(*story, newGame, tutorial, table).c_str(), stdout);

    if (options.play) {
        // New games first; then the tutorial's roads for what only they reach (its level and
        // its decision), played with its steps.
        std::vector<const Road*> cover = CoveringPaths(newGame);
        // What the new game paths already hold. Passing it on keeps the tutorial from playing
        // again the levels and decisions it shares with them.
        std::set<std::string> held;
        for (const Road* p : cover) {
            for (const std::string& i : ItemsOf(*p)) held.insert(i);
        }
        // Marks where the tutorial's paths begin in `cover`. With 3 paths of a new game and 1 of
        // the tutorial, indexes 0 to 2 use the new game's walker and start option and index 3 the
        // tutorial's, so the order of `cover` must not change after this.
        const size_t newGames = cover.size();
        for (const Road* p : CoveringPaths(tutorial, held)) cover.push_back(p);
        const auto walkerOf = [&](size_t i) -> const RoadWalker& { return i < newGames ? newGame : tutorial; };
        const std::string work = options.work.empty() ? (fs::path(options.out) / "play").string() : options.work;
        // Deletes the whole work directory with all it holds, so that nothing of an earlier run is
        // mixed with this one. The work option must therefore name a directory kept for this
        // purpose.
        fs::remove_all(work, ec);
        fs::create_directories(work, ec);
        const std::string game = options.game.empty() ? ExecutableBeside() : options.game;
        const auto began = std::chrono::steady_clock::now();
        const auto elapsed = [&] {
            return std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        };
        std::fprintf(report, "  play: %zu path(s) of a new game and %zu of the tutorial cover the levels and decisions; "
                    "at most %d played, within %.0f s\n", newGames, cover.size() - newGames, options.maxPaths,
                    options.timeLimit);
        size_t played = 0, reached = 0;
        std::set<std::string> coveredLevels, coveredDecisions;
        for (size_t i = 0; i < cover.size(); ++i) {
            // New game paths come first in the list, so a low cap leaves out the tutorial's paths
            // before theirs.
            if (static_cast<int>(i) >= options.maxPaths) {
                std::fprintf(report, "    path cap reached: %zu path(s) not played\n", cover.size() - i);
                break;
            }
            // The time still left becomes the limit of the next run, so the time limit holds for
            // all paths together and not for each one.
            const double left = options.timeLimit - elapsed();
            if (left <= 0) {
                std::fprintf(report, "    time limit reached: %zu path(s) not played\n", cover.size() - i);
                break;
            }
            const Road& p = *cover[i];
            const fs::path dir = fs::path(work) / ("path-" + std::to_string(i + 1));
            // Each path has its own directory for data, script and output, so that one run does
            // not find the files of another there, and a failed one can be looked into afterwards.
            fs::create_directories(dir / "data", ec);
            const std::string script = (dir / "autopilot.yscript").string();
            // The unnamed stream is closed at the end of this statement, so the script is complete
            // on disk before the game starts.
            std::ofstream(script, std::ios::binary | std::ios::trunc) << AutopilotScript(walkerOf(i), p);
            bool killed = false;
            const double start = elapsed();
            // Seed and frame limit are the same for each path, so that a failing path can be
            // repeated. Exit code 0 is taken to mean that the script got to the donation screen.
            const int rc = Run({game, "--headless", i < newGames ? "--new-game" : "--tutorial", "--seed", "1", "--content", engine::Content::Root(),
                                "--data-dir", (dir / "data").string(), "--script", script, "--max-frames", "200000"},
                               (dir / "output.txt").string(), (dir / "errors.txt").string(), left, killed);
            ++played;
            const std::string took = std::to_string(static_cast<int>((elapsed() - start) * 1000)) + " ms";
            if (rc == 0) {
                ++reached;
                // Only a run that succeeded counts as coverage. A failed path may have passed some
                // of its levels, but nothing here tells which.
                for (const RoadStep& s : p.steps) {
                    // Comics are left out, as the coverage is counted in levels and decisions.
                    if (!s.screen.comics) coveredLevels.insert(s.screen.key);
                    if (!s.decision.empty()) coveredDecisions.insert(s.decision);
                }
                std::fprintf(report, "    path %zu reached the donation screen (%s): %s\n", i + 1, took.c_str(),
                            walkerOf(i).Describe(p).c_str());
            } else {
                problem("play: path " + std::to_string(i + 1) + " does not reach the donation screen (" +
                        (killed ? "stopped at the time limit" : WhyFailed(ReadAll((dir / "errors.txt").string()))) +
                        "; script " + script + "): " + walkerOf(i).Describe(p));
            }
        }
        std::fprintf(report, "  play: %zu of %zu path(s) played in %.1f s, %zu reached the donation screen; "
                    "%zu level(s) and %zu decision(s) played through\n",
                    played, cover.size(), elapsed(), reached, coveredLevels.size(), coveredDecisions.size());
        // What the walk reaches and no played path went through.
        std::vector<std::string> unplayed;
        // Compares by level path but lists by level name. The search in `unplayed` keeps a level
        // or decision that both starts reach from being listed twice. The result is only reported:
        // paths left out by the cap or the time limit are not problems.
        for (const RoadWalker* w : {&newGame, &tutorial}) {
            for (const std::string& level : w->reachedLevels) {
                const StoryLevel* l = story->Level(level);
                const std::string name = l ? l->name : level;
                if (!coveredLevels.count(level) && std::find(unplayed.begin(), unplayed.end(), name) == unplayed.end())
                    unplayed.push_back(name);
            }
            for (const std::string& d : w->available) {
                if (!coveredDecisions.count(d) && std::find(unplayed.begin(), unplayed.end(), d) == unplayed.end())
                    unplayed.push_back(d);
            }
        }
        if (!unplayed.empty()) std::fprintf(report, "  play: not played through: %s\n", list(unplayed).c_str());
    }
    std::fprintf(report, "explore: %d problem(s)\n", problems);
    return problems == 0 ? 0 : 1;
}

}  // namespace yandrel::tools
