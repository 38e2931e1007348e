// The in-game composition root on the in-game root object. It publishes the in-game
// services through static slots for as long as the in-game scene is loaded; each new
// in-game scene's Main overwrites them. Only the end of a run clears them (ReleaseServices).
#pragma once

#include <memory>

#include "engine/object/Component.h"
#include "engine/object/Handle.h"

namespace yandrel {

class AppContext;
class ComicsManager;
class ControlsManager;
class Definitions;
class IngameInputManager;
class IngameScreenManager;
struct Models;

class Main : public engine::Component {
public:
    // Each returns the current slot; empty until the first in-game scene filled it.
    static yandrel::Definitions* Definitions();
    static yandrel::Models* Models();
    static yandrel::IngameInputManager* InputManager();
    static yandrel::ControlsManager* ControlsManager();
    static yandrel::ComicsManager* ComicsManager();
    static yandrel::IngameScreenManager* ScreenManager();
    static yandrel::AppContext* AppContext();

    // Empties every slot, in the reverse order of filling (so the input manager, whose filter
    // leaves the event hub, goes before the models with the sounds they hold). The end of a
    // run, once the world is gone (GameShutdown); leaving the in-game scene keeps the slots.
    static void ReleaseServices();

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    static std::unique_ptr<yandrel::Models> models_;
    static engine::Handle<yandrel::Definitions> definitions_;
    static std::unique_ptr<yandrel::ComicsManager> comicsManager_;
    static engine::Handle<yandrel::AppContext> appContext_;
    static std::unique_ptr<yandrel::IngameInputManager> inputManager_;
    static engine::Handle<yandrel::ControlsManager> controlsManager_;
    static engine::Handle<yandrel::IngameScreenManager> screenManager_;
};

}  // namespace yandrel
