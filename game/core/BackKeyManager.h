// Hands each press of the back key to one thing on screen: of the enabled IBackKeyTarget
// components whose objects are active and that take the key now, the front-most. Front-most
// is the canvas drawn last: the highest sort order of the target's canvas (the one it stands
// in, or else the first below it, as a screen's root holds its interface; a target with
// neither sorts below all), and among equals the later in hierarchy order, which is drawn
// over the earlier. It lives on the app-wide holder, so it serves every scene.
#pragma once

#include <vector>

#include "engine/content/Registry.h"
#include "engine/object/Component.h"

namespace engine {
class World;
}

namespace yandrel {

class IBackKeyTarget;

class BackKeyManager : public engine::Component {
    YANDREL_REFLECT
public:
    // The target a press would reach now; null when nothing takes it.
    static IBackKeyTarget* FrontMostTarget(const engine::World& world);
    // Gives the press to the front-most target; false when nothing took it.
    static bool DispatchBackKey(engine::World& world);

protected:
    void OnUpdate() override;
};

}  // namespace yandrel
