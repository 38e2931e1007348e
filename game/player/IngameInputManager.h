// Picks the in-game input source by the device the game runs on (touch on handheld
// devices, the mouse on desktops) and wraps it in the input filter. Every gameplay component
// takes its input from InputListener, never from the raw device source. While it exists, a
// press over the interface (layer 5) is no half of a double tap or double click.
#pragma once

#include <memory>

#include "engine/platform/Platform.h"
#include "game/player/InputFilter.h"

namespace yandrel {

class IngameInputManager {
public:
    // The platform's device kind (--device overrides it).
    IngameInputManager();
    // Throws UnknownDeviceException for a device kind without an input source.
    explicit IngameInputManager(engine::DeviceKind device);
    ~IngameInputManager();
    IngameInputManager(const IngameInputManager&) = delete;
    IngameInputManager& operator=(const IngameInputManager&) = delete;

    IInputListener* InputListener() const { return _inputListener.get(); }

private:
    static std::unique_ptr<IInputListener> GetInputHandlerByCurrentDeviceType(engine::DeviceKind device);

    std::unique_ptr<InputFilter> _inputListener;
};

}  // namespace yandrel
