/*
 * Hands each question to the wrapped source unchanged, so a derived class overrides only the
 * answers it wants to alter; the pointer is used unchecked and must not be null.
 */
#include "game/player/InputDecorator.h"

namespace yandrel {

InputDecorator::InputDecorator(std::unique_ptr<IInputListener> inputListener)
    : _InputListener(std::move(inputListener)) {}

bool InputDecorator::HasJustReceivedInput() { return _InputListener->HasJustReceivedInput(); }

bool InputDecorator::HasJustReceivedInputTwice() { return _InputListener->HasJustReceivedInputTwice(); }

glm::vec3 InputDecorator::GetInputPosition() { return _InputListener->GetInputPosition(); }

bool InputDecorator::ContinuesRun() {
    return _InputListener->ContinuesRun();
}

}  // namespace yandrel
