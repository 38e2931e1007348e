// `yandrel-content explore`: walks the story as the game plays it, from a new game and from
// the tutorial, reports what can and cannot be reached, draws the story graph with Graphviz
// and, with --play, drives the real game headless along paths that cover every level and
// decision (see main.cpp for the options); --json and --html give its facts and the story map
// (StoryMap.h).
#pragma once

#include <string>

namespace yandrel::tools {

struct ExploreOptions {
    std::string out = ".";    // the folder of story-graph.dot, .svg and .png
    bool play = false;        // also drive the game along covering paths
    std::string game;         // the game's executable; beside this tool when empty
    std::string work;         // scripts and outputs of the played paths; <out>/play when empty
    int maxPaths = 12;        // at most this many paths are played
    double timeLimit = 120;   // seconds for all played paths together
    bool outGiven = false;    // --out was given: the picture is drawn also with --json or --html
    bool json = false;        // print the story's facts as one JSON object (StoryMap.h), the report to stderr
    std::string html;         // write the story map to this file
};

// 0 when every story level is reached, every decision can be available somewhere, no level
// leaves the player stuck, the picture is written and every played path reaches the
// donation screen; 1 otherwise.
int Explore(const ExploreOptions& options);

}  // namespace yandrel::tools
