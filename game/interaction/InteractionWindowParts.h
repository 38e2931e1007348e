// What the decision and the dialogue window share: the opening sound of their
// UISoundBehaviour, their active text views in hierarchy order, and their buttons' handlers.
#pragma once

#include <functional>
#include <vector>

#include "engine/object/Handle.h"

namespace engine {
class Button;
class Component;
class SceneObject;
}  // namespace engine

namespace yandrel {

class LocaBehaviour;
class UISoundBehaviour;

namespace InteractionWindowParts {

// Plays the window's opening sound through the app's SoundManager; `window` names the
// window in the log line when there is no sound to play.
void PlayOpeningSound(const UISoundBehaviour* sound, const engine::Component& window);
// The enabled LocaBehaviours on `root` and its active descendants, in hierarchy order.
std::vector<LocaBehaviour*> ActiveLocaViews(const engine::SceneObject& root);
// Gives each button the click sound first (SoundManager.AddSoundToAllButtons), in the order
// given, then its own handler.
void RegisterButtons(
    const std::vector<std::pair<engine::Handle<engine::Button>, std::function<void()>>>& buttons,
    const engine::Component& window);
// Removes every handler of the buttons that still exist.
void UnregisterButtons(const std::vector<engine::Handle<engine::Button>>& buttons);

}  // namespace InteractionWindowParts
}  // namespace yandrel
