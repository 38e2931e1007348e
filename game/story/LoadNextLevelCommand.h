// Queues a decision's comics and next level, then announces that the screen is finished
// (also when nothing was queued: the story then ends).
#pragma once

#include "engine/content/Assets.h"
#include "engine/content/Template.h"
#include "game/comics/SlideshowComicsData.h"
#include "game/core/ICommand.h"

namespace yandrel {

class NextLevelTriggerBehaviour;

class LoadNextLevelCommand : public ICommand {
public:
    explicit LoadNextLevelCommand(const NextLevelTriggerBehaviour& trigger);
    LoadNextLevelCommand(engine::AssetRef<engine::Template> nextLevelScreen,
                         engine::AssetRef<SlideshowComicsData> comicsData);
    void Execute() override;

private:
    engine::AssetRef<engine::Template> _nextLevelScreen;
    engine::AssetRef<SlideshowComicsData> _comicsData;
};

}  // namespace yandrel
