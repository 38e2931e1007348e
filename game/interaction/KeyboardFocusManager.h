// The keyboard's focus, on every screen: Tab (and Shift+Tab) moves a ring through the
// buttons a tap could press now, those of the front-most window or screen, in reading order;
// while a window is open the walk keys move it too; the press key presses the focused button.
// In a level with nothing open the walk keys walk instead (KeyboardInputListener), and the two
// interactable keys (Q and E) move the ring over the level's interactables by their distance
// from the player, nearest first; the press key then taps the focused one, so the player
// walks up to it and starts it on arrival, as a tap on it would. A press reaches a button only
// if its window was already in front in the frame before the key went down, so a key meant for
// one window never lands on the next. A decision window's first focus is its decline button,
// a talk's its next-page button while there is a next page.
// The ring shows from the first key of the focus and goes with the next pointer press. Keys are
// those of KeyBindings. Every focus move is raised as EventAggregator::OnKeyboardFocusMoved
// with the focused element's label text id. It lives on the app-wide holder.
#pragma once

#include <string>
#include <vector>

#include "engine/content/Registry.h"
#include "engine/object/Component.h"
#include "engine/object/Handle.h"

namespace engine {
class Button;
class Canvas;
class SceneObject;
}  // namespace engine

namespace yandrel {

class Interactable;

class KeyboardFocusManager : public engine::Component {
    YANDREL_REFLECT
public:
    engine::Button* FocusedButton() const;
    Interactable* FocusedInteractable() const;
    bool RingShown() const { return _shown; }

    // The level's interactables that the keys can focus, nearest to the player first.
    static void InteractablesByDistance(const engine::World& world, std::vector<Interactable*>& out);
    // The text id that names a button (its text view's) or an interactable (the speaker's
    // name, the decision's title); empty for none.
    static std::string LabelOf(const engine::Button& button);
    static std::string LabelOf(const Interactable& interactable);
    static void Announce(const std::string& labelId);

protected:
    void OnUpdate() override;
    void OnDisable() override;

private:
    // In a level, nothing open: the walk keys walk and the interactable keys are live.
    bool IsLevelFree() const;
    engine::Button* FirstFocus() const;
    void MoveAmongButtons(int step);
    void MoveAmongInteractables(int step);
    void FocusButton(engine::Button* button);
    void PlaceRing();

    engine::Handle<engine::Button> _button;
    engine::Handle<Interactable> _interactable;
    // The front-most canvas with buttons as this manager saw it in the frame before.
    engine::Handle<engine::Canvas> _seenFront;
    engine::Handle<engine::Button> _seenFirst;
    bool _shown = false;
    bool _wasLevelFree = false;
    std::vector<engine::Button*> _buttons;  // reused: no allocation in a frame without keys
    std::vector<Interactable*> _interactables;
};

}  // namespace yandrel
