// Shows the in-game screens one at a time, from a first-in first-out queue of screen
// templates. Before its first frame it queues the first screens (new game, tutorial or
// loaded game) and creates the first one; each time a screen finishes it destroys it and
// creates the next; with nothing queued the story has ended and the final evaluation
// screen follows.
#pragma once

#include <deque>
#include <string>

#include "engine/content/Assets.h"
#include "engine/content/Template.h"
#include "engine/object/Component.h"
#include "engine/object/Handle.h"
#include "game/story/IngameScreenBehaviour.h"

namespace yandrel {

class IngameScreenManager : public engine::Component {
public:
    // Appends a screen template; an empty one is ignored.
    void TryEnqueueNextScreen(const engine::AssetRef<engine::Template>& nextScreen);
    void DestroyCurrentScreenAndLoadNext();
    // The current screen's object name (a level screen's is its level id); empty without one.
    std::string GetCurrentScreenName() const;

    IngameScreenBehaviour* CurrentScreen() const { return _currentScreen.get(); }
    const std::deque<engine::AssetRef<engine::Template>>& NextScreens() const { return _nextScreens; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;

private:
    std::deque<engine::AssetRef<engine::Template>> BuildInitialQueue() const;
    engine::AssetRef<engine::Template> ChooseFirstLevel() const;
    // Null (with an error line) when the queue is empty or the template is not a screen.
    IngameScreenBehaviour* CreateNextScreen();

    engine::Handle<IngameScreenBehaviour> _currentScreen;
    std::deque<engine::AssetRef<engine::Template>> _nextScreens;
};

}  // namespace yandrel
