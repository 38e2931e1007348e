/*
 * Uses the number of the current language as an index into the authored pictures and puts the
 * picture found on the image. When the image or the picture is missing, it logs an error and sets
 * nothing.
 */
#include "game/loca/LanguageSpriteBehaviour.h"

#include "engine/base/Log.h"
#include "engine/content/Registration.h"
#include "engine/object/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "game/core/AppContext.h"
#include "game/loca/LanguageManager.h"

YANDREL_REGISTER_COMPONENT(yandrel::LanguageSpriteBehaviour, YFIELD(sprites), YFIELD(languages))

namespace yandrel {

// Same order as the Language values, so a label and its picture share an index.
LanguageSpriteBehaviour::LanguageSpriteBehaviour() : languages{"Slovak", "Czech", "English"} {}

void LanguageSpriteBehaviour::OnCreate() {
    engine::Image* image = object().GetComponent<engine::Image>();
    if (!image) {
        engine::Log::Error("LanguageSpriteBehaviour.OnCreate(): " + Describe() + " has no image");
        return;
    }
    const LanguageManager* languageManager = AppContext::LanguageManager.get();
    const Language language = languageManager ? languageManager->GetLanguage() : Language::Slovak;
    const auto index = static_cast<size_t>(static_cast<int>(language));
    // The number comes from the profile and may match no picture, so both ends are checked. With
    // three pictures, English (2) passes and 3 is refused.
    if (static_cast<int>(language) < 0 || index >= sprites.size()) {
        engine::Log::Error("LanguageSpriteBehaviour.OnCreate(): " + Describe() + " has " +
                           std::to_string(sprites.size()) + " pictures, none for the language " +
                           std::to_string(static_cast<int>(language)));
        return;
    }
    image->SetSprite(sprites[index]);
}

}  // namespace yandrel
