#include "game/story/LoadNextLevelCommand.h"

#include "engine/base/Log.h"
#include "engine/object/SceneObject.h"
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
    const engine::Component* part = _screenPart.get();
    // The screens that follow are queued for the screen being shown, and once: a second
    // acceptance on a level that has finished would queue them again behind the ones that are
    // already on their way.
    if (const IngameScreenBehaviour* screen = part ? IngameScreenBehaviour::Of(*part) : nullptr;
        screen && (screen->IsFinished() || !screens || screens->CurrentScreen() != screen)) {
        engine::Log::Warning("LoadNextLevelCommand.Execute(): " + screen->object().Path() +
                             " is not the screen being shown any more; nothing is queued");
        return;
    }
    if (ComicsManager* comics = Main::ComicsManager(); comics && screens) {
        if (auto comicsScreen = comics->TryCreateNewComicsFrom(_comicsData))
            screens->TryEnqueueNextScreen(comicsScreen);
    }
    if (_nextLevelScreen && screens) screens->TryEnqueueNextScreen(_nextLevelScreen);
    if (part) {
        IngameScreenBehaviour::FinishScreenOf(*part);
    } else {
        // Without a screen the finish is still announced (analytics hear it), but no screen
        // manager takes it for its current screen's.
        EventAggregator::OnScreenFinished.Raise();
    }
}

}  // namespace yandrel
