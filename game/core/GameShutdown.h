// The game's part of the end of a run. Statics that hold game objects (the in-game slots of
// Main, the app-wide statics of AppContext) are emptied here, in this order, once the world
// is gone and while the event hub still exists, so that nothing is left for the destruction
// of statics at process exit, whose order nobody decides. The app calls it from its
// shutdown; the test program calls it after its last test.
#pragma once

namespace yandrel {

class GameShutdown {
public:
    // Does nothing (and says so) while a world still runs: its components use the statics.
    // Logs every event of the hub that still has a live listener afterwards.
    static void ReleaseStatics();
};

}  // namespace yandrel
