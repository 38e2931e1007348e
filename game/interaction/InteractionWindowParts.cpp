/*
 * Shared helpers for the interaction windows: the opening sound, the search for text views, and
 * connecting and clearing buttons. They keep no state; the window passes in its own parts, and the
 * sound manager is looked up on each call. Without a sound manager the sounds are left out and the
 * rest still works.
 */
#include "game/interaction/InteractionWindowParts.h"

#include "engine/base/Log.h"
#include "engine/object/SceneObject.h"
#include "engine/ui/Button.h"
#include "game/core/AppContext.h"
#include "game/core/Main.h"
#include "game/loca/LocaBehaviour.h"
#include "game/presentation/SoundManager.h"
#include "game/presentation/UISoundBehaviour.h"

namespace yandrel::InteractionWindowParts {
namespace {

SoundManager* Sounds() {
    AppContext* context = Main::AppContext();
    return context ? context->SoundManager.get() : nullptr;
}

}  // namespace

void PlayOpeningSound(const UISoundBehaviour* sound, const engine::Component& window) {
    if (!sound) {
        engine::Log::Warning("InteractionWindowParts.PlayOpeningSound(): " + window.Describe() +
                             " has no _uiSoundBehaviour; it opens without a sound");
        return;
    }
    if (SoundManager* sounds = Sounds()) sounds->PlaySound(sound->Sound, sound->Loop);
}

std::vector<LocaBehaviour*> ActiveLocaViews(const engine::SceneObject& root) {
    std::vector<LocaBehaviour*> views;
    root.GetComponentsInChildren(views);
    // The search can return views that are switched off, so these are removed here; the order of
    // the others is kept.
    std::erase_if(views, [](const LocaBehaviour* view) { return !view->enabled(); });
    return views;
}

void RegisterButtons(
    const std::vector<std::pair<engine::Handle<engine::Button>, std::function<void()>>>& buttons,
    const engine::Component& window) {
    std::vector<engine::Button*> all;
    // A missing button is logged but does not stop the others from being connected. It still goes
    // into the list as null, so AddSoundToAllButtons has to cope with null entries.
    for (const auto& [button, handler] : buttons) {
        if (!button.get())
            engine::Log::Error("InteractionWindowParts.RegisterButtons(): " + window.Describe() +
                               " lacks one of its buttons");
        all.push_back(button.get());
    }
    if (SoundManager* sounds = Sounds()) sounds->AddSoundToAllButtons(all);
    for (const auto& [button, handler] : buttons) {
        if (engine::Button* b = button.get()) b->onClick.AddListener(handler);
    }
}

// Clears all the listeners added to each button, not just the handlers from RegisterButtons, so a
// button used again must be registered again.
void UnregisterButtons(const std::vector<engine::Handle<engine::Button>>& buttons) {
    for (const auto& button : buttons) {
        if (engine::Button* b = button.get()) b->onClick.RemoveAllListeners();
    }
}

}  // namespace yandrel::InteractionWindowParts
