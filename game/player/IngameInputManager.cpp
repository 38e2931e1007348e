#include "game/player/IngameInputManager.h"

#include "engine/app/Application.h"
#include "engine/input/Input.h"
#include "game/player/MobileDeviceInputListener.h"
#include "game/player/MouseInputListener.h"
#include "game/player/PlayerExtensions.h"
#include "game/player/UnknownDeviceException.h"

namespace yandrel {
namespace {

// A new load of the in-game scene makes its manager before the old one goes.
int gLiveManagers = 0;

// The device's source first: a tap of the pointer in the frame is the frame's tap; else the
// keys' tap, if they made one. Both are always asked, so their bookkeeping runs.
class PointerAndKeys : public InputDecorator {
public:
    PointerAndKeys(std::unique_ptr<IInputListener> pointer, KeyboardInputListener& keys)
        : InputDecorator(std::move(pointer)), _keys(keys) {}

    bool HasJustReceivedInput() override {
        const bool pointer = _InputListener->HasJustReceivedInput();
        const bool keys = _keys.HasJustReceivedInput();
        return pointer || keys;
    }
    bool HasJustReceivedInputTwice() override {
        const bool pointer = _InputListener->HasJustReceivedInputTwice();
        const bool keys = _keys.HasJustReceivedInputTwice();
        return PointerTapped() ? pointer : keys;
    }
    glm::vec3 GetInputPosition() override {
        return PointerTapped() || !_keys.HasJustReceivedInput() ? _InputListener->GetInputPosition()
                                                                 : _keys.GetInputPosition();
    }
    bool ContinuesRun() override { return !PointerTapped() && _keys.ContinuesRun(); }

private:
    bool PointerTapped() { return _InputListener->HasJustReceivedInput(); }

    KeyboardInputListener& _keys;
};

}  // namespace

IngameInputManager::IngameInputManager(const engine::World& world)
    : IngameInputManager(engine::Application::Device(), &world) {}

IngameInputManager::IngameInputManager(engine::DeviceKind device, const engine::World* world)
    : _keys(std::make_unique<KeyboardInputListener>(world)),
      _inputListener(
          std::make_unique<InputFilter>(std::make_unique<PointerAndKeys>(GetInputHandlerByCurrentDeviceType(device), *_keys))) {
    // A tap that closes a window and a tap on the ground right after it are two single taps:
    // the second must not make the character run.
    if (world) {
        engine::Input::SetInterfaceTest(
            [world](glm::vec2 screen) { return Extensions::IsScreenPointOverUi(*world, screen); });
    }
    ++gLiveManagers;
}

IngameInputManager::~IngameInputManager() {
    if (--gLiveManagers == 0) engine::Input::SetInterfaceTest(nullptr);
}

std::unique_ptr<IInputListener> IngameInputManager::GetInputHandlerByCurrentDeviceType(engine::DeviceKind device) {
    switch (device) {
        case engine::DeviceKind::Handheld:
            return std::make_unique<MobileDeviceInputListener>();
        case engine::DeviceKind::Desktop:
            return std::make_unique<MouseInputListener>();
    }
    throw UnknownDeviceException("GetInputHandlerByCurrentDeviceType(): Unknown device connected");
}

}  // namespace yandrel
