/*
 * Decides once, on creation, whether the language screen is needed: with a language on record it
 * loads the text tables and goes on to the consent scene, otherwise it leaves the choice to the
 * flags.
 */
#include "game/frontend/LanguageScreenBehaviour.h"

#include "engine/base/Log.h"
#include "engine/content/Registration.h"
#include "engine/object/World.h"
#include "game/core/AppContext.h"
#include "game/core/SceneBuildIndex.h"
#include "game/frontend/FrontendHelpers.h"
#include "game/loca/LocaManager.h"
#include "game/loca/LanguageManager.h"

YANDREL_REGISTER_COMPONENT(yandrel::LanguageScreenBehaviour)

namespace yandrel {

void LanguageScreenBehaviour::OnCreate() {
    const LanguageManager* language = AppContext::LanguageManager.get();
    if (!language) {
        engine::Log::Error(
            "LanguageScreenBehaviour.OnCreate(): there is no language manager; the flags stay");
        return;
    }
    if (!language->LanguageExists()) return;
    // Done before the scene change, so the tables are filled when the consent screen comes up.
    if (AppContext::LocaManager) AppContext::LocaManager->InitializeLocaDefinitions();
    NavigateToGdpr();
}

void LanguageScreenBehaviour::NavigateToGdpr() {
    FrontendHelpers::LoadScene(world(), ToInt(SceneBuildIndex::Gdpr));
}

}  // namespace yandrel
