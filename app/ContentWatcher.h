// The game's side of --watch: applies content files changed on disk to the running game, each
// through the same checks as at start, without a restart and without an event of the story,
// the screens or the analytics (a reload is not a play). Per kind of file:
//   Resources/loca.json            the texts: every text on screen shows the new wording;
//   Resources/DecisionData, ScreenData, LevelList
//                                  the story: read anew, the accepted decisions kept (taken from
//                                  the accepted list), the decision points bound to the new
//                                  nodes; it shows from the next screen on;
//   templates/                     the current level is made again in place, the player where
//                                  he stood;
//   Resources/Comics/              the comics on screen shows its current slide again;
//   materials/, art/, audio/       read anew; the current screen is made again (level) or its
//                                  slide shown again (comics).
// A change that fails its checks is not applied (the assets of before are put back) and is
// shown in a small overlay (file, JSON path, message) until the next change that passes; it is
// also logged. Everything runs on the main thread between two frames.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/object/Handle.h"

namespace engine {
class SceneObject;
class World;
}  // namespace engine

namespace yandrel {

class DecisionTreeDefinition;

class ContentWatcher {
public:
    ContentWatcher();
    ~ContentWatcher();

    // Applies the changed files (paths relative to the content root, "/" between folders).
    void Apply(engine::World& world, const std::vector<std::string>& changed);
    // The fault the overlay shows; empty while none does.
    const std::string& ShownFault() const { return _shownFault; }

    static constexpr const char* OVERLAY_NAME = "ContentFault";

private:
    enum class Kind { Texts, Story, Comics, Template, Media, Other };
    static Kind KindOf(const std::string& file);

    // Each returns the fault that stops the change (the first error line it logged), or empty.
    std::string ReloadTexts(engine::World& world);
    std::string ReloadStory();
    std::string ReloadComics(const std::string& file);
    std::string ReloadTemplate(const std::string& file);
    std::string RefreshCurrentScreen();
    std::string RebuildCurrentLevel();

    void ShowFault(engine::World& world, const std::string& file, const std::string& fault);
    void HideFault(engine::World& world);

    // Graphs replaced by a reload; an open decision window may still point at their nodes.
    std::vector<std::unique_ptr<DecisionTreeDefinition>> _retiredTrees;
    engine::Handle<engine::SceneObject> _overlay;
    std::string _shownFault;
};

}  // namespace yandrel
