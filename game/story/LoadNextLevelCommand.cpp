#include "game/story/LoadNextLevelCommand.h"

#include "game/core/EventAggregator.h"
#include "game/core/Main.h"
#include "game/story/ComicsManager.h"
#include "game/story/IngameScreenBehaviour.h"
#include "game/story/IngameScreenManager.h"
#include "game/story/NextLevelTriggerBehaviour.h"

namespace yandrel {

LoadNextLevelCommand::LoadNextLevelCommand(const NextLevelTriggerBehaviour& trigger)
    : LoadNextLevelCommand(trigger.NextLevelScreen, trigger.SlideshowComicsData, &trigger) {}

LoadNextLevelCommand::LoadNextLevelCommand(engine::AssetRef<engine::Template> nextLevelScreen,
                                           engine::AssetRef<yandrel::SlideshowComicsData> comicsData,
                                           const engine::Component* screenPart)
    : _nextLevelScreen(std::move(nextLevelScreen)),
      _comicsData(std::move(comicsData)),
      _screenPart(screenPart) {}

void LoadNextLevelCommand::Execute() {
    IngameScreenManager* screens = Main::ScreenManager();
    if (ComicsManager* comics = Main::ComicsManager(); comics && screens) {
        if (auto comicsScreen = comics->TryCreateNewComicsFrom(_comicsData))
            screens->TryEnqueueNextScreen(comicsScreen);
    }
    if (_nextLevelScreen && screens) screens->TryEnqueueNextScreen(_nextLevelScreen);
    if (const engine::Component* part = _screenPart.get()) {
        IngameScreenBehaviour::FinishScreenOf(*part);
    } else {
        // Without a screen the finish is still announced (analytics hear it), but no screen
        // manager takes it for its current screen's.
        EventAggregator::OnScreenFinished.Raise();
    }
}

}  // namespace yandrel
