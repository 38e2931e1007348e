// Something on screen that answers the back key (Escape on a desktop, the back key or gesture
// on a phone): a window, a screen, the pause menu. The BackKeyManager hands each press to the
// front-most target that takes it, once; the others never see it.
#pragma once

namespace yandrel {

class IBackKeyTarget {
public:
    virtual ~IBackKeyTarget() = default;
    // True while this target is shown and claims the key. A target that claims it and does
    // nothing with it (a message the player must answer with its own button) keeps the press
    // from reaching what lies behind.
    virtual bool TakesBackKey() const = 0;
    // Its own safe choice: close, keep, back to the game.
    virtual void OnBackKey() = 0;
};

}  // namespace yandrel
