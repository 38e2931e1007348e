// Takes a run that asked for it (--new-game, --tutorial, --continue, --level) from the first
// scene straight into the in-game scene, past the language, consent and menu screens.
#pragma once

#include <string>

#include "game/core/RunOptions.h"

namespace engine {
class World;
}

namespace yandrel {

class DevelopmentStarter {
public:
    // Called once the first scene has had its first frame (the profile is read). Loads the
    // text tables for the profile's language, as the skipped language screen would, sets the
    // two start flags as the skipped button would, and asks for the in-game scene. Returns
    // the reason when the start cannot be made (--continue without a saved game); then
    // nothing was changed.
    static std::string Enter(engine::World& world, const RunOptions& options);
};

}  // namespace yandrel
