// The story's own rules in `yandrel-content validate`, beyond what the game needs to run: every
// decision leads on (to a level or an ending), every "end" comics ends the story, no two
// screens share the name analytics reports, the tutorial's decision leads into the real
// beginning and chooses nothing, and a decision met blocked has one cause its text can name.
#pragma once

#include "tools/yandrel-content/Story.h"

namespace yandrel::tools {

// Logs each fault as an error, and a decision blocked for unlike causes as a warning. The
// tutorial decision's rules are faults with `tutorialRulesAreFaults`, warnings otherwise.
void CheckStoryRules(const Story& story, bool tutorialRulesAreFaults);

}  // namespace yandrel::tools
