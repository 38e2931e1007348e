// The browser page's copy of the interface, for screen readers and keyboard users of the page:
// every button a tap could press at this moment (enabled, interactable, and the first thing a
// tap at its centre meets), with its label, becomes a real button in the document
// (engine/platform/web/yandrel_web.js), and pressing that one presses the game's. The list is
// sent only when it changes; natively there is no page and this does nothing.
#pragma once

#include <string>
#include <vector>

namespace engine {

class Button;

// A button as the page shows it: its label (the text on it, else its object's name) and its
// rectangle in window pixels (origin bottom-left).
struct MirroredButton {
    Button* button = nullptr;
    std::string label;
    float x = 0, y = 0, width = 0, height = 0;
};

// Names a button that shows no text of its own (a cross, an icon) in the player's language;
// empty leaves it to its object's name ("CloseButton" reads "Close").
using ButtonNamer = std::string (*)(const Button& button);
void SetButtonNamer(ButtonNamer namer);

// The buttons a tap could press now, in the order the interface enabled them.
void PressableButtons(std::vector<MirroredButton>& out);

// Once a frame after the interface's layout: sends the page the list when it changed.
void MirrorButtonsInPage();

}  // namespace engine
