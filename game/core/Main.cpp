/*
 * Fills and empties the static slots through which other code reaches the in-game services.
 * OnCreate sets the models, definitions, comics manager and app context; OnStart sets the input,
 * controls and screen managers, so those three slots are not renewed until then. Models, comics
 * manager and input manager are owned here, while the others are handles to components that live
 * in the world.
 */
#include "game/core/Main.h"

#include "engine/content/Registration.h"
#include "engine/object/World.h"
#include "game/core/AppContext.h"
#include "game/core/Definitions.h"
#include "game/core/Models.h"
#include "game/player/ControlsManager.h"
#include "game/player/IngameInputManager.h"
#include "game/story/ComicsManager.h"
#include "game/story/IngameScreenManager.h"

YANDREL_REGISTER_COMPONENT(yandrel::Main)

namespace yandrel {

std::unique_ptr<Models> Main::models_;
engine::Handle<Definitions> Main::definitions_;
std::unique_ptr<ComicsManager> Main::comicsManager_;
engine::Handle<AppContext> Main::appContext_;
std::unique_ptr<IngameInputManager> Main::inputManager_;
engine::Handle<ControlsManager> Main::controlsManager_;
engine::Handle<IngameScreenManager> Main::screenManager_;

Definitions* Main::Definitions() { return definitions_.get(); }
Models* Main::Models() { return models_.get(); }
IngameInputManager* Main::InputManager() { return inputManager_.get(); }
ControlsManager* Main::ControlsManager() { return controlsManager_.get(); }
ComicsManager* Main::ComicsManager() { return comicsManager_.get(); }
IngameScreenManager* Main::ScreenManager() { return screenManager_.get(); }
AppContext* Main::AppContext() { return appContext_.get(); }

void Main::ReleaseServices() {
    screenManager_.reset();
    controlsManager_.reset();
    inputManager_.reset();
    appContext_.reset();
    comicsManager_.reset();
    definitions_.reset();
    models_.reset();
}

void Main::OnCreate() {
    // Destroys the models of an earlier in-game scene, if there were any. The type is qualified
    // because inside Main the plain name means the static accessor.
    models_ = std::make_unique<yandrel::Models>();
    definitions_ = object().GetComponent<yandrel::Definitions>();
    comicsManager_ = std::make_unique<yandrel::ComicsManager>();
    appContext_ = world().FindFirst<yandrel::AppContext>();
}

void Main::OnStart() {
    // In a later in-game scene the new manager is built before the assignment destroys the old
    // one, so both exist for a moment.
    inputManager_ = std::make_unique<yandrel::IngameInputManager>(world());
    controlsManager_ = object().GetComponent<yandrel::ControlsManager>();
    screenManager_ = object().GetComponent<yandrel::IngameScreenManager>();
}

}  // namespace yandrel
