/*
 * Switches scenes by build index: the stored index (1 by default) when the component starts, and
 * on request the main menu or the scene after the active one.
 */
#include "game/core/SceneLoadManager.h"

#include "engine/base/Log.h"
#include "engine/content/Registration.h"
#include "engine/object/World.h"
#include "game/core/SceneBuildIndex.h"

YANDREL_REGISTER_COMPONENT(yandrel::SceneLoadManager)

namespace yandrel {

void SceneLoadManager::OnStart() {
    engine::Log::Info("SceneLoadManager.Start(): loading scene " + std::to_string(nextSceneIndex_));
    world().LoadScene(nextSceneIndex_, engine::LoadSceneMode::Single);
}

void SceneLoadManager::LoadNextScene() {
    // With no active scene the count starts at 0, so scene 1 is asked for.
    const engine::Scene* active = world().activeScene();
    world().LoadScene((active ? active->buildIndex() : 0) + 1, engine::LoadSceneMode::Single);
}

void SceneLoadManager::LoadMainMenu() { world().LoadScene(ToInt(SceneBuildIndex::MainMenu), engine::LoadSceneMode::Single); }

}  // namespace yandrel
