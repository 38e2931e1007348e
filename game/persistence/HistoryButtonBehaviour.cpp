/*
 * Connects a menu button to the history window and keeps a handle to the window, so only one is
 * open at a time.
 */
#include "game/persistence/HistoryButtonBehaviour.h"

#include "engine/content/Registration.h"
#include "engine/object/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "game/persistence/HistoryWindowBehaviour.h"
#include "game/presentation/SoundManager.h"
#include "game/core/AppContext.h"
#include "engine/object/World.h"

YANDREL_REGISTER_COMPONENT(yandrel::HistoryButtonBehaviour)

namespace yandrel {

// Adds the click sound and the opening action; an object without a button is left alone.
void HistoryButtonBehaviour::OnCreate() {
    engine::Button* button = object().GetComponent<engine::Button>();
    if (!button) return;
    const AppContext* context = world().FindFirst<AppContext>();
    if (SoundManager* sound = context ? context->SoundManager.get() : nullptr) sound->AddSoundToAllButtons({button});
    const engine::Handle<HistoryButtonBehaviour> self(this);
    button->onClick.AddListener([self] {
        if (HistoryButtonBehaviour* opener = self.get()) opener->Open();
    });
}

void HistoryButtonBehaviour::OnDestroy() {
    // Clears every listener on the button, the ones added elsewhere included.
    if (engine::Button* button = object().GetComponent<engine::Button>()) button->onClick.RemoveAllListeners();
}

void HistoryButtonBehaviour::Open() {
    // The handle reads as empty once the window is destroyed, so the button can open it again.
    if (_window) return;
    // Beside the menu's canvases, with a canvas of its own drawn over them; gone with the level.
    engine::SceneObject* canvas = &object();
    while (canvas && !canvas->GetComponent<engine::Canvas>()) canvas = canvas->parent();
    // A canvas without a parent becomes the parent itself; with no canvas above the button,
    // nothing opens.
    engine::SceneObject* parent = canvas && canvas->parent() ? canvas->parent() : canvas;
    if (!parent) return;
    _window = HistoryWindowBehaviour::Open(*parent);
}

}  // namespace yandrel
