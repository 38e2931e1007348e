/*
 * Makes an image with a button act as a language choice. OnCreate finds both on the flag's own
 * object and notes where the flag stands; that place decides what a tap leads to and whether the
 * picture depends on the language. FlagClick sets the language in the shared LanguageManager, and
 * SetCorrectSprite reads it back each frame, so the flags follow a change without telling each
 * other.
 */
#include "game/frontend/FlagBehaviour.h"

#include "engine/base/Log.h"
#include "engine/content/Registration.h"
#include "engine/object/SceneObject.h"
#include "engine/object/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/core/AppContext.h"
#include "game/core/SceneBuildIndex.h"
#include "game/frontend/FrontendHelpers.h"
#include "game/frontend/SettingsScreenBehaviour.h"
#include "game/loca/LanguageManager.h"
#include "game/loca/LocaViews.h"
#include "game/persistence/IngameMenuBehaviour.h"

YANDREL_REGISTER_COMPONENT(yandrel::FlagBehaviour, YFIELD(_flagLanguage), YFIELD(_flagSprite),
                           YFIELD(_flagUnselectedSprite))

namespace yandrel {

void FlagBehaviour::OnCreate() {
    _image = engine::Handle<engine::Image>(object().GetComponent<engine::Image>());
    _button = engine::Handle<engine::Button>(object().GetComponent<engine::Button>());
    // A missing part is logged but does not stop the setup: without an image SetCorrectSprite
    // returns early, without a button no listener is added.
    if (!_image || !_button) {
        engine::Log::Error("FlagBehaviour.OnCreate(): " + Describe() +
                           " needs an image and a button on its object");
    }
    if (engine::Button* button = _button.get()) {
        FrontendHelpers::AddClickSound(world(), {button}, "FlagBehaviour.OnCreate()");
        const engine::Handle<FlagBehaviour> self(this);
        button->onClick.AddListener([self] {
            if (FlagBehaviour* flag = self.get()) flag->FlagClick();
        });
    }
    // Both places are looked up once and then kept, because ChangesInPlace is asked every frame.
    _isInSettingsScene = world().FindFirst<SettingsScreenBehaviour>() != nullptr;
    _isInPauseMenu = object().GetComponentInParent<IngameMenuBehaviour>() != nullptr;
    SetCorrectSprite();
}

void FlagBehaviour::OnUpdate() {
    SetCorrectSprite();
}

void FlagBehaviour::OnDestroy() {
    if (engine::Button* button = _button.get()) button->onClick.RemoveAllListeners();
}

void FlagBehaviour::SetCorrectSprite() {
    engine::Image* image = _image.get();
    if (!image) return;
    const LanguageManager* language = AppContext::LanguageManager.get();
    // With English chosen on the settings screen, the Slovak flag finds English != Slovak and
    // takes the unselected picture, while the English flag keeps _flagSprite. Where a tap moves
    // on, or without a language manager, each flag shows _flagSprite.
    const bool unselected = ChangesInPlace() && language && language->GetLanguage() != _flagLanguage;
    const engine::AssetRef<engine::Sprite>& wanted = unselected ? _flagUnselectedSprite : _flagSprite;
    // This runs every frame, so the sprite is set only when it differs from the one shown.
    if (image->sprite().get() != wanted.get()) image->SetSprite(wanted);
}

void FlagBehaviour::FlagClick() {
    LanguageManager* language = AppContext::LanguageManager.get();
    if (!language) {
        engine::Log::Error("FlagBehaviour.FlagClick(): there is no language manager; the language stays");
        return;
    }
    // The language has to change before the texts are shown again or the next scene loads, as both
    // are meant to use the new one.
    language->SetLanguage(_flagLanguage);
    if (ChangesInPlace()) {
        LocaViews::ShowEveryTextAgain(world());
    } else {
        FrontendHelpers::LoadScene(world(), ToInt(SceneBuildIndex::Gdpr));
    }
}

}  // namespace yandrel
