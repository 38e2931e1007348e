// What one run of the game was asked to do on top of the normal start. The app fills the
// record from its command line at boot (after resetting it) and hands it to the app-wide
// holder, through which game code reads it (AppContext::Options()); nothing else writes it.
#pragma once

#include <string>

namespace yandrel {

struct RunOptions {
    // Authors' shortcut (--level): the level with this id becomes the only queued screen of
    // every in-game scene, whatever the start flags say. Empty: the normal start.
    std::string DevelopmentLevelId;
};

}  // namespace yandrel
