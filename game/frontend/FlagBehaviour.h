// One language flag, on the language screen, the settings screen and in the paused menu. A tap
// chooses its language (saved in the profile at once, text tables reloaded); on the language
// screen it then moves on to the consent screen. On the settings screen and in the paused
// menu it changes the language in place: every text view of the loaded scenes shows its text
// again in the new language at once, and no scene is loaded (the level goes on where it
// stood). There the flags of the other languages show their unselected picture, from the frame
// after a change on.
#pragma once

#include "engine/content/Assets.h"
#include "engine/content/Registry.h"
#include "engine/object/Component.h"
#include "engine/object/Handle.h"
#include "engine/render/Texture.h"
#include "game/loca/Language.h"

namespace engine {
class Button;
class Image;
}  // namespace engine

namespace yandrel {

class FlagBehaviour : public engine::Component {
    YANDREL_REFLECT
public:
    Language FlagLanguage() const { return _flagLanguage; }
    bool IsInSettingsScene() const { return _isInSettingsScene; }
    // On the settings screen or in the paused menu: a tap changes the language and stays.
    bool ChangesInPlace() const { return _isInSettingsScene || _isInPauseMenu; }

protected:
    // Finds the image and button on its own object, adds the click sound and then FlagClick,
    // and looks whether the settings screen is loaded or the flag is part of a paused menu.
    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    void SetCorrectSprite();
    void FlagClick();

    Language _flagLanguage = Language::Slovak;
    engine::AssetRef<engine::Sprite> _flagSprite;
    engine::AssetRef<engine::Sprite> _flagUnselectedSprite;
    engine::Handle<engine::Image> _image;
    engine::Handle<engine::Button> _button;
    bool _isInSettingsScene = false;
    bool _isInPauseMenu = false;
};

}  // namespace yandrel
