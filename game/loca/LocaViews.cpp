#include "game/loca/LocaViews.h"

#include <vector>

#include "engine/object/World.h"
#include "game/loca/LocaBehaviour.h"

namespace yandrel::LocaViews {

int ShowEveryTextAgain(engine::World& world) {
    std::vector<LocaBehaviour*> views;
    world.FindAll(views, true);
    int shown = 0;
    for (LocaBehaviour* view : views) {
        if (view->ShownLocaId().empty()) continue;
        view->ShowAgain();
        ++shown;
    }
    return shown;
}

}  // namespace yandrel::LocaViews
