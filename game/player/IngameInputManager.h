// Picks the in-game input source by the device the game runs on (touch on handheld
// devices, the mouse on desktops) and wraps it in the input filter. Every gameplay component
// takes its input from InputListener, never from the raw device source. The keyboard's taps
// join the device's inside the filter, so the filter and the abilities rule both alike. While it exists, a
// press over the interface (layer 5) is no half of a double tap or double click.
#pragma once

#include <memory>

#include "engine/platform/Platform.h"
#include "game/player/InputFilter.h"
#include "game/player/KeyboardInputListener.h"

namespace engine {
class World;
}

namespace yandrel {

class IngameInputManager {
public:
    // The platform's device kind (--device overrides it); presses are tested against the
    // interface of `world`, which outlives the manager's use.
    explicit IngameInputManager(const engine::World& world);
    // Throws UnknownDeviceException for a device kind without an input source. Without a
    // world no press counts as one on the interface.
    explicit IngameInputManager(engine::DeviceKind device, const engine::World* world = nullptr);
    ~IngameInputManager();
    IngameInputManager(const IngameInputManager&) = delete;
    IngameInputManager& operator=(const IngameInputManager&) = delete;

    IInputListener* InputListener() const { return _inputListener.get(); }
    // The keys' own source beside the device's, inside the filter (see KeyboardInputListener).
    KeyboardInputListener* Keys() const { return _keys.get(); }

private:
    static std::unique_ptr<IInputListener> GetInputHandlerByCurrentDeviceType(engine::DeviceKind device);

    // Before the filter, which holds a pointer to it.
    std::unique_ptr<KeyboardInputListener> _keys;
    std::unique_ptr<InputFilter> _inputListener;
};

}  // namespace yandrel
