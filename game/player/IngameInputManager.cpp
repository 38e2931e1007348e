#include "game/player/IngameInputManager.h"

#include "engine/services/Application.h"
#include "game/player/MobileDeviceInputListener.h"
#include "game/player/MouseInputListener.h"
#include "game/player/UnknownDeviceException.h"

namespace yandrel {

IngameInputManager::IngameInputManager() : IngameInputManager(engine::Application::Device()) {}

IngameInputManager::IngameInputManager(engine::DeviceKind device)
    : _inputListener(std::make_unique<InputFilter>(GetInputHandlerByCurrentDeviceType(device))) {}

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
