// Raised when the game runs on a device for which it has no input source.
#pragma once

#include <stdexcept>
#include <string>

namespace yandrel {

class UnknownDeviceException : public std::runtime_error {
public:
    explicit UnknownDeviceException(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace yandrel
