// What ends the story: a decision whose screens show an ending comics (an id beginning with
// "end_") and no level after it. The content tools count endings by this rule, and whatever
// in the game counts endings found uses it too, so both agree on N.
#pragma once

#include <string>
#include <vector>

namespace yandrel {

class DecisionNodeModel;
class DecisionTreeDefinition;

namespace StoryEndings {

inline constexpr const char* ENDING_COMICS_PREFIX = "end_";

bool IsEndingComicsId(const std::string& comicsId);
// The ending comics id the decision ends the story with; empty when it is no ending.
std::string EndingOf(const DecisionNodeModel& node);
// Every ending comics id of the graph's ending decisions, sorted, each once.
std::vector<std::string> EndingsOf(const DecisionTreeDefinition& graph);
// Those of the story files of the content; empty (with a log line) when they cannot be read.
std::vector<std::string> OfStory();

}  // namespace StoryEndings
}  // namespace yandrel
