// What `yandrel-content explore` writes for people and programs beyond its report: the
// story's facts as one JSON object (--json) and the interactive story map (--html), one HTML
// file that opens from disk with everything inlined.
#pragma once

#include <string>

#include "tools/yandrel-content/Roads.h"

namespace yandrel::tools {

// {"endings": [...], "choices": [...], "consequences": [...], "playthroughs": [...]}, every
// complete road of a new game and of the tutorial (among those the walk keeps).
std::string ExploreJson(const Story& story, const RoadWalker& newGame, const RoadWalker& tutorial,
                        const TextTable& table);

// The story map around the graph drawn as SVG by Graphviz; its node titles are the graph's
// node names (LevelNode, DecisionNode, ComicsNode).
std::string StoryMapHtml(const Story& story, const RoadWalker& newGame, const RoadWalker& tutorial,
                         const TextTable& table, const std::string& svg);

}  // namespace yandrel::tools
