// The load screen: the saved level's picture from the level list, at a fixed reduced scale;
// the picture is the button that continues the saved game, a second button goes back to the
// main menu. A saved game that this version of the story cannot continue (a level or a
// decision it does not hold) shows a message instead of the level's text, and the picture
// then continues nothing. Without a saved game the picture continues nothing either.
#pragma once

#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/content/Assets.h"
#include "engine/render/Texture.h"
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
    // The problems found with the saved game when the screen was made.
    const std::vector<SavedGameProblem>& Problems() const { return _problems; }
    bool CanContinue() const { return _canContinue; }

protected:
    // Shows the picture, sizes the button to it, checks the saved game, adds the click sound
    // to both buttons and then their handlers.
    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    // The saved level's picture, and the button sized to it; on the web once the level's
    // pack is here (an empty frame until then).
    void ShowPicture();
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

    engine::AssetLink<engine::Sprite> _picture;
    std::string _picturePack;  // the pack the picture comes in; empty when none is known
    bool _pictureShown = false;
    std::string _savedLevelId;
    engine::Color _authoredColor;
    std::vector<SavedGameProblem> _problems;
    bool _canContinue = false;
};

}  // namespace yandrel
