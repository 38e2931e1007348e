// The load screen: a card for the player's own save and one for the autosave the last story
// level made, side by side in a landscape window and one above the other in a portrait one;
// a card shows only when its save exists. Each card shows the saved level's picture from the
// level list at a fixed reduced scale, the level's text, and when the game was saved and how
// long it had been played (from the save's details file, when those describe that save); the
// picture is the button that continues that save. A save this version of the story cannot
// continue (a level or a decision it does not hold) shows a message in place of its picture
// and text, and when nothing on the screen can be continued the screen offers a new story.
// The back button returns to the main menu.
#pragma once

#include <glm/vec2.hpp>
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
class RectTransform;
class SceneObject;
class Text;
}  // namespace engine

namespace yandrel {

class LoadScreenBehaviour : public engine::Component {
    YANDREL_REFLECT
public:
    // Whether the player's own save can be continued (or, without one, the autosave).
    bool CanContinue() const;
    bool CanContinueAutosave() const { return _slots[1].canContinue; }
    // The save the card holding `view` shows, or null; decided when the screen is made,
    // before its views.
    const PlayerProfileModel* SaveShownAt(const engine::SceneObject& view) const;

protected:
    // Reads both saves, checks them, shows their cards and pictures, adds the click sound to
    // the buttons and then their handlers.
    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    struct Slot {
        engine::Handle<engine::SceneObject> card;
        engine::Handle<engine::Image> image;
        engine::Handle<engine::Button> loadButton;
        std::vector<engine::Handle<engine::SceneObject>> continueViews;
        engine::Handle<engine::SceneObject> cannotContinueMessage;
        engine::Handle<engine::Text> details;
        std::shared_ptr<PlayerProfileModel> save;  // null: no such save on record
        bool isAutosave = false;
        engine::AssetLink<engine::Sprite> picture;
        std::string picturePack;  // the pack the picture comes in; empty when none is known
        bool pictureShown = false;
        std::string savedLevelId;
        engine::Color authoredColor;
        bool canContinue = false;
        double playedSeconds = 0.0;  // the clock the continued game starts from
    };

    void PrepareSlot(Slot& slot);
    // The saved level's picture, and the button sized to it; on the web once the level's
    // pack is here (an empty frame until then).
    void ShowPicture(Slot& slot);
    // Places the shown cards for the canvas's shape; again whenever it changes.
    void Arrange();
    void LoadGame(const Slot& slot);
    void StartNewStory();
    void ReturnToMenu();

    // The player's own save's card (the fields keep their authored names).
    engine::Handle<engine::Image> _image;
    engine::Handle<engine::Button> _loadButton;
    engine::Handle<engine::Button> _menuButton;
    std::vector<engine::Handle<engine::SceneObject>> _continueViews;
    engine::Handle<engine::SceneObject> _cannotContinueMessage;
    engine::Handle<engine::Text> _details;
    // The autosave's card: the same parts under the same names as the own card.
    engine::Handle<engine::SceneObject> _autosaveCard;
    // Shown when nothing on the screen can be continued.
    engine::Handle<engine::Button> _newStoryButton;
    const glm::vec3 _nativeScale{0.55f, 0.55f, 1.0f};
    float _cardGap = 28.0f;

    Slot _slots[2];
    glm::vec2 _arrangedFor{0.0f};
};

}  // namespace yandrel
