// Shows a picture chosen by the current language on the image of its own object, once, when
// created; a later language change shows when the screen is made again.
#pragma once

#include <string>
#include <vector>

#include "engine/content/Assets.h"
#include "engine/object/Component.h"
#include "engine/render/Texture.h"

namespace yandrel {

class LanguageSpriteBehaviour : public engine::Component {
public:
    LanguageSpriteBehaviour();

    // One picture per language, at the index of its Language value (Slovak 0, Czech 1,
    // English 2). Authored.
    std::vector<engine::AssetRef<engine::Sprite>> sprites;
    // Labels that line up with `sprites` for the author; the game does not read them.
    std::vector<std::string> languages;

protected:
    void OnCreate() override;
};

}  // namespace yandrel
