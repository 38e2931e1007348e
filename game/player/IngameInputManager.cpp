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

}  // namespace

IngameInputManager::IngameInputManager(const engine::World& world)
    : IngameInputManager(engine::Application::Device(), &world) {}

IngameInputManager::IngameInputManager(engine::DeviceKind device, const engine::World* world)
    : _inputListener(std::make_unique<InputFilter>(GetInputHandlerByCurrentDeviceType(device))) {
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
