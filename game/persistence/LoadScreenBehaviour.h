// The load screen: the saved level's picture from the level list, at a fixed reduced scale;
// the picture is the button that continues the saved game, a second button goes back to the
// main menu. A saved game that this version of the story cannot continue (a level or a
// decision it does not hold) shows a message instead of the level's text, and the picture
// then continues nothing. Without a saved game the picture continues nothing either. Under
// the level's text the screen says when the game was saved and how long it had been played,
// from the save's details file, when those describe the profile's save; else the picture and
// the level's text stand alone. Without a save of the player's own it shows and continues the
// autosave the last story level made, through the same checks.
#pragma once

#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/content/Assets.h"
#include "engine/render/Texture.h"
#include "engine/content/Registry.h"
#include "engine/object/Component.h"
#include "engine/object/Handle.h"
#include "game/persistence/PlayerProfileModel.h"
#include "game/persistence/SavedGameCheck.h"

namespace engine {
class Button;
class Image;
class SceneObject;
class Text;
}  // namespace engine

namespace yandrel {

class LoadScreenBehaviour : public engine::Component {
    YANDREL_REFLECT
public:
    bool CanContinue() const { return _canContinue; }
    // The save the screen shows and continues (the autosave or the profile's); decided when the
    // screen is made, before its views.
    const PlayerProfileModel* ShownSave() const { return _shown; }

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
    // When the game was saved and the time played; hidden without details for this save.
    engine::Handle<engine::Text> _details;
    const glm::vec3 _nativeScale{0.55f, 0.55f, 1.0f};

    engine::AssetLink<engine::Sprite> _picture;
    std::string _picturePack;  // the pack the picture comes in; empty when none is known
    bool _pictureShown = false;
    std::string _savedLevelId;
    engine::Color _authoredColor;
    std::vector<SavedGameProblem> _problems;
    bool _canContinue = false;
    // The clock the continued game starts from: the details' time played, or nothing.
    double _playedSeconds = 0.0;
    // The autosave shown in place of a save of the player's own, when there is none.
    std::shared_ptr<PlayerProfileModel> _autosave;
    const PlayerProfileModel* _shown = nullptr;
};

}  // namespace yandrel
