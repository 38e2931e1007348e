// A place in the tutorial level where a step's trigger area appears: when a step with this
// element's action begins, it makes the area from its template (placed relative to the
// spawner, then moved up beside it) and removes itself; its object stays.
#pragma once

#include "engine/content/Assets.h"
#include "engine/content/Template.h"
#include "game/tutorial/TutorialKeyElementBehaviour.h"

namespace yandrel {

class TutorialElementSpawnerBehaviour : public TutorialKeyElementBehaviour {
    YANDREL_REFLECT
protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void SpawnTutorialElementAndSelfDestroy(TutorialAction currentAction);

    engine::AssetRef<engine::Template> _tutorialElementToSpawn;
};

}  // namespace yandrel
