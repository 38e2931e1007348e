// Base of an input source that wraps another one; by default it answers what the wrapped
// source answers. The decorator owns the source it wraps.
#pragma once

#include <memory>

#include "game/player/IInputListener.h"

namespace yandrel {

class InputDecorator : public IInputListener {
public:
    explicit InputDecorator(std::unique_ptr<IInputListener> inputListener);

    bool HasJustReceivedInput() override;
    bool HasJustReceivedInputTwice() override;
    glm::vec3 GetInputPosition() override;
    bool ContinuesRun() override;

protected:
    std::unique_ptr<IInputListener> _InputListener;
};

}  // namespace yandrel
