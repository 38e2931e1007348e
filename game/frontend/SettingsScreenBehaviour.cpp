#include "game/frontend/SettingsScreenBehaviour.h"

#include "engine/content/Registration.h"
#include "engine/object/World.h"
#include "engine/ui/Button.h"
#include "game/core/SceneBuildIndex.h"
#include "game/frontend/FrontendHelpers.h"

YANDREL_REGISTER_COMPONENT(yandrel::SettingsScreenBehaviour, YFIELD(_returnToMenuButton))

namespace yandrel {

void SettingsScreenBehaviour::OnCreate() {
    engine::Button* button = _returnToMenuButton.get();
    if (!button) return;
    FrontendHelpers::AddClickSound(world(), {button}, "SettingsScreenBehaviour.OnCreate()");
    const engine::Handle<SettingsScreenBehaviour> self(this);
    button->onClick.AddListener([self] {
        if (SettingsScreenBehaviour* screen = self.get())
            FrontendHelpers::LoadScene(screen->world(), ToInt(SceneBuildIndex::MainMenu));
    });
}

void SettingsScreenBehaviour::OnDestroy() {
    if (engine::Button* button = _returnToMenuButton.get()) button->onClick.RemoveAllListeners();
}

}  // namespace yandrel
