#include "game/core/DevelopmentStarter.h"

#include "engine/app/PersistentDataFolder.h"
#include "engine/base/Log.h"
#include "engine/object/World.h"
#include "game/core/AppContext.h"
#include "game/core/SceneBuildIndex.h"
#include "game/loca/LocaManager.h"
#include "game/persistence/GameManager.h"
#include "game/persistence/PlayerProfileModel.h"
#include "game/persistence/SavedGameCheck.h"

namespace yandrel {

std::string DevelopmentStarter::Enter(engine::World& world, const RunOptions& options) {
    const AppContext* context = world.FindFirst<AppContext>(true);
    const PlayerProfileModel* profile =
        context && context->GameManager ? context->GameManager->PlayerProfile() : nullptr;
    bool load = false;
    bool tutorial = false;
    const char* what = "";
    switch (options.Start) {
        case DevelopmentStart::None:
            break;
        case DevelopmentStart::NewGame:
            what = "a new game (--new-game)";
            break;
        case DevelopmentStart::Tutorial:
            tutorial = true;
            what = "the tutorial (--tutorial)";
            break;
        case DevelopmentStart::Continue:
            // The main menu offers continuing only when both are there; a save always writes both.
            if (!profile || !profile->SavedLevelId || !profile->AcceptedDecisionsId) {
                return "--continue: the profile in " + engine::PersistentDataFolder::Path() +
                       " holds no saved game (a saved level and a list of accepted decisions); save one "
                       "in the pause menu first, or start with --new-game";
            }
            // As the load screen does: a save from another version of the story, naming a level
            // or a decision this one lacks, is not started.
            if (const std::vector<SavedGameProblem> problems = SavedGameCheck::Check(*profile); !problems.empty()) {
                std::string refused = "--continue: the saved game cannot be continued with this story:";
                for (const SavedGameProblem& problem : problems) refused += " " + problem.text + ";";
                refused.pop_back();
                return refused;
            }
            load = true;
            // As the load screen does: a game saved in the tutorial goes on as the tutorial.
            tutorial = profile->HasSavedInTutorial;
            what = tutorial ? "the game saved in the tutorial (--continue)" : "the saved game (--continue)";
            break;
    }
    if (options.Start != DevelopmentStart::None) {
        AppContext::Load = load;
        AppContext::Tutorial = tutorial;
        engine::Log::Info(std::string("DevelopmentStarter.Enter(): Starting ") + what);
    }
    // The language screen would have loaded them; a level then shows its texts in the
    // profile's language from its first frame on.
    if (AppContext::LocaManager) AppContext::LocaManager->InitializeLocaDefinitions();
    world.LoadScene(ToInt(SceneBuildIndex::Ingame));
    return {};
}

}  // namespace yandrel
