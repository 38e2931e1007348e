// The story's endings: a decision whose screens entry names an ending comics (an id beginning
// with "end_") and no next level ends the story there. The game counts the endings found
// against these, and the content tool's explorer reports the same ones.
#pragma once

#include <string>
#include <vector>

namespace yandrel {

class DecisionNodeModel;
class DecisionTreeDefinition;

class StoryEndings {
public:
    // The ending comics `node` ends the story with, or empty.
    static std::string EndingOf(const DecisionNodeModel& node);
    // Every ending comics of the graph, each once, sorted.
    static std::vector<std::string> AllOf(const DecisionTreeDefinition& graph);
    // Those of the shipped story files; empty (with a log line) when they cannot be read.
    static std::vector<std::string> OfStory();
};

}  // namespace yandrel
