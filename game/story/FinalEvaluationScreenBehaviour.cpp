/*
 * Asks the world for the Donate scene as soon as the component starts, without waiting for any
 * input.
 */
#include "game/story/FinalEvaluationScreenBehaviour.h"

#include "engine/content/Registration.h"
#include "engine/object/World.h"
#include "game/core/SceneBuildIndex.h"

YANDREL_REGISTER_COMPONENT(yandrel::FinalEvaluationScreenBehaviour)

namespace yandrel {

void FinalEvaluationScreenBehaviour::OnStart() {
    world().LoadScene(ToInt(SceneBuildIndex::Donate), engine::LoadSceneMode::Single);
}

}  // namespace yandrel
