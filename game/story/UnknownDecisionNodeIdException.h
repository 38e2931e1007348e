// Raised when a decision id is looked up that the story graph does not have.
#pragma once

#include <exception>
#include <stdexcept>
#include <string>

namespace yandrel {

class UnknownDecisionNodeIdException : public std::runtime_error {
public:
    UnknownDecisionNodeIdException() : std::runtime_error("") {}
    explicit UnknownDecisionNodeIdException(const std::string& message) : std::runtime_error(message) {}
    UnknownDecisionNodeIdException(const std::string& message, std::exception_ptr inner)
        : std::runtime_error(message), inner_(std::move(inner)) {}

    const std::exception_ptr& InnerException() const { return inner_; }

private:
    std::exception_ptr inner_;
};

}  // namespace yandrel
