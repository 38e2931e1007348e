#include "game/core/GameShutdown.h"

#include <string>

#include "engine/base/Assert.h"
#include "engine/base/Log.h"
#include "engine/object/World.h"
#include "game/core/AppContext.h"
#include "game/core/EventAggregator.h"
#include "game/core/Main.h"

namespace yandrel {

void GameShutdown::ReleaseStatics() {
    YANDREL_CHECK_OR_RETURN(!engine::World::IsAnyAlive(),
                            "GameShutdown.ReleaseStatics(): a world still runs; the statics stay");
    Main::ReleaseServices();
    AppContext::ReleaseStatics();
    // Every component left the hub when the world tore it down, and the plain listeners went
    // with the statics above; one still listening is an object that nobody owns any more.
    for (const EventBase* event : EventAggregator::AllEvents()) {
        if (event->HasListeners())
            engine::Log::Error("GameShutdown.ReleaseStatics(): " + std::string(event->name()) +
                               " still has " + std::to_string(event->ListenerCount()) +
                               " listener(s) after the world is gone");
    }
}

}  // namespace yandrel
