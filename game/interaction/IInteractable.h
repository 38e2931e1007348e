// Something in a level the player can interact with: it knows whether the player is near
// enough, and starts its interaction (a dialogue or a decision window) when tapped.
#pragma once

namespace yandrel {

class IInteractable {
public:
    virtual ~IInteractable() = default;
    // True while the player character is in range.
    virtual bool IsInteractable() const = 0;
    virtual void StartInteraction() = 0;
};

}  // namespace yandrel
