// Queues a decision's comics and next level, then announces that the screen is finished
// (also when nothing was queued: the story then ends). The finish is that of the screen the
// trigger (or the given screen part) belongs to, so the screen manager acts on it only while
// that screen is the current one; for a screen that has finished or is not shown any more
// nothing is queued either.
#pragma once

#include "engine/content/Assets.h"
#include "engine/content/Template.h"
#include "engine/object/Handle.h"
#include "game/comics/SlideshowComicsData.h"
#include "game/core/ICommand.h"

namespace engine {
class Component;
}

namespace yandrel {

class NextLevelTriggerBehaviour;

class LoadNextLevelCommand : public ICommand {
public:
    explicit LoadNextLevelCommand(const NextLevelTriggerBehaviour& trigger);
    // `screenPart`: a component of the screen that finishes (the screen itself will do).
    LoadNextLevelCommand(engine::AssetRef<engine::Template> nextLevelScreen,
                         engine::AssetRef<SlideshowComicsData> comicsData,
                         const engine::Component* screenPart);
    void Execute() override;

private:
    engine::AssetRef<engine::Template> _nextLevelScreen;
    engine::AssetRef<SlideshowComicsData> _comicsData;
    engine::Handle<const engine::Component> _screenPart;
};

}  // namespace yandrel
