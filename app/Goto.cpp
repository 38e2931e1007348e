/*
 * Turns a place id into a script text: the story is loaded, a walker follows its roads from a new
 * game, and a plan picks the road to the place. GameApp::Boot loads the result as its autopilot.
 */
#include "app/Goto.h"

#include <cstdio>

#include "tools/yandrel-content/Roads.h"

namespace yandrel::app {

std::optional<std::string> GotoScript(const std::string& id, int& exitCode) {
    std::string why;
    const std::unique_ptr<tools::Story> story = tools::LoadStory(why);
    if (!story) {
        std::fprintf(stderr, "yandrel: --goto %s: the story cannot be read: %s\n", id.c_str(), why.c_str());
        exitCode = 1;
        return std::nullopt;
    }
    tools::RoadWalker newGame(*story);
    // Without a first level nothing is walked, and the plan is made from a walker that has gone
    // nowhere.
    if (!story->firstLevel.empty()) newGame.WalkFrom("new game", "start:new", story->firstLevel);
    const tools::GotoPlan plan = tools::PlanGoto(newGame, tools::LoadTextTable(), id);
    if (!plan.found) {
        std::fprintf(stderr, "yandrel: --goto %s: %s; the nearest place a road reaches is %s (--goto %s)\n", id.c_str(),
                     plan.why.c_str(), plan.nearest.empty() ? "none" : plan.nearest.c_str(),
                     plan.nearest.empty() ? "?" : plan.nearest.c_str());
        exitCode = 2;
        return std::nullopt;
    }
    std::fprintf(stderr, "yandrel: --goto %s: %s on the road %s\n", id.c_str(), plan.place.c_str(), plan.road.c_str());
    return plan.script;
}

}  // namespace yandrel::app
