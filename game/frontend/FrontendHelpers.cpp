/*
 * Gathers the steps the front-end screens repeat: finding the app context in the world, giving
 * buttons their click sound through it, and changing the scene.
 */
#include "game/frontend/FrontendHelpers.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/object/World.h"
#include "game/core/AppContext.h"
#include "game/presentation/SoundManager.h"

namespace yandrel {

AppContext* FrontendHelpers::FindContext(const engine::World& world) {
    return world.FindFirst<AppContext>();
}

void FrontendHelpers::AddClickSound(const engine::World& world, const std::vector<engine::Button*>& buttons,
                                    const char* who) {
    const AppContext* context = FindContext(world);
    // A world without a context and a context without a sound manager both end as null here, so
    // one check covers both. `who` names the caller in the log.
    SoundManager* sound = context ? context->SoundManager.get() : nullptr;
    if (!sound) {
        engine::Log::Error(std::string(who) + ": there is no sound manager; the buttons stay silent");
        return;
    }
    sound->AddSoundToAllButtons(buttons);
}

void FrontendHelpers::LoadScene(engine::World& world, int buildIndex) {
    world.LoadScene(buildIndex, engine::LoadSceneMode::Single);
}

}  // namespace yandrel
