// The in-game composition root on the in-game root object. It publishes the in-game
// services through static slots for as long as the in-game scene is loaded; each new
// in-game scene's Main overwrites them.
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
    static yandrel::Definitions* Definitions() { return definitions_.get(); }
    static yandrel::Models* Models() { return models_.get(); }
    static yandrel::IngameInputManager* InputManager() { return inputManager_.get(); }
    static yandrel::ControlsManager* ControlsManager() { return controlsManager_.get(); }
    static yandrel::ComicsManager* ComicsManager() { return comicsManager_.get(); }
    static yandrel::IngameScreenManager* ScreenManager() { return screenManager_.get(); }
    static yandrel::AppContext* AppContext() { return appContext_.get(); }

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
