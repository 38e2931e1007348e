// The load screen: the saved level's picture from the level list, at a fixed reduced scale;
// the picture is the button that continues the saved game, a second button goes back to the
// main menu. A saved game that this version of the story cannot continue (a level or a
// decision it does not hold) shows a message instead of the level's text, and the picture
// then continues nothing. Without a saved game the picture continues nothing either.
#pragma once

#include <glm/vec3.hpp>
#include <vector>

#include "engine/content/Registry.h"
#include "engine/object/Component.h"
#include "engine/object/Handle.h"
#include "game/persistence/SavedGameCheck.h"

namespace engine {
class Button;
class Image;
class SceneObject;
}  // namespace engine

namespace yandrel {

class LoadScreenBehaviour : public engine::Component {
    YANDREL_REFLECT
public:
    bool CanContinue() const { return _canContinue; }

protected:
    // Shows the picture, sizes the button to it, checks the saved game, adds the click sound
    // to both buttons and then their handlers.
    void OnCreate() override;
    void OnDestroy() override;

private:
    void LoadGame();
    void ReturnToMenu();

    engine::Handle<engine::Image> _image;
    engine::Handle<engine::Button> _loadButton;
    engine::Handle<engine::Button> _menuButton;
    // Shown while the saved game can be continued (the level's text, the hint)...
    std::vector<engine::Handle<engine::SceneObject>> _continueViews;
    // ...and this one when it cannot.
    engine::Handle<engine::SceneObject> _cannotContinueMessage;
    const glm::vec3 _nativeScale{0.55f, 0.55f, 1.0f};

    std::vector<SavedGameProblem> _problems;
    bool _canContinue = false;
};

}  // namespace yandrel
