// One language flag, on the language screen and on the settings screen. A tap chooses its
// language (saved in the profile at once, text tables reloaded); on the language screen it
// then moves on to the consent screen, on the settings screen it stays. On the settings
// screen the flags of the other languages show their unselected picture, from the frame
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
protected:
    // Finds the image and button on its own object, adds the click sound and then FlagClick,
    // and looks whether the settings screen is loaded.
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
};

}  // namespace yandrel
