/*
 * Refreshes the text views first and the components that depend on them second, in two passes over
 * the world.
 */
#include "game/loca/LocaViews.h"

#include <vector>

#include "engine/object/World.h"
#include "game/loca/ITextsShownAgain.h"
#include "game/loca/LocaBehaviour.h"

namespace yandrel::LocaViews {

int ShowEveryTextAgain(engine::World& world) {
    std::vector<LocaBehaviour*> views;
    world.FindAll(views, true);
    int shown = 0;
    for (LocaBehaviour* view : views) {
        // A view that has shown no id yet is neither refreshed nor counted.
        if (view->ShownLocaId().empty()) continue;
        view->ShowAgain();
        ++shown;
    }
    std::vector<engine::Component*> components;
    world.FindAll(components, true);
    for (engine::Component* component : components) {
        // Followers are recognised by interface, whatever their component type.
        if (auto* follower = dynamic_cast<ITextsShownAgain*>(component)) follower->OnTextsShownAgain();
    }
    return shown;
}

}  // namespace yandrel::LocaViews
