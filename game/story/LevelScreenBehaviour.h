// A level screen. When created it takes its level id as its name, makes its level model the
// current one, starts the level sound, and creates its in-game menu and its tap marker.
#pragma once

#include "engine/content/Assets.h"
#include "engine/content/Template.h"
#include "game/story/IngameScreenBehaviour.h"

namespace yandrel {

class LevelScreenBehaviour : public IngameScreenBehaviour {
protected:
    void OnCreate() override;

private:
    void PlayLevelSound() const;
    void CreateChild(const engine::AssetRef<engine::Template>& prefab, const char* what);
};

}  // namespace yandrel
