// A level screen. When created it takes its level id as its name, makes its level model the
// current one, starts the level sound, and creates its in-game menu and its tap marker. A story
// level then autosaves (`autosave.json` beside the profile: the level, the decisions accepted
// so far and the save's details) and shows a small mark saying so; a failed autosave says so
// once a run, since a player can do nothing about it but should not count on it. It is also
// a level start the journal keeps, with the history of the road so far; its information text
// then joins that history.
#pragma once

#include "engine/content/Assets.h"
#include "engine/content/Template.h"
#include "engine/object/SceneObject.h"
#include "game/story/IngameScreenBehaviour.h"

namespace yandrel {

class LevelScreenBehaviour : public IngameScreenBehaviour {
public:
    // Whether this is the tutorial's own level: a save on it is the tutorial's (continued on
    // the tutorial), a save on any other level, whatever its name, is not.
    virtual bool IsTutorialLevel() const { return false; }

protected:
    void OnCreate() override;
    void OnUpdate() override;
    // The tutorial's level is not saved on its own.
    virtual bool Autosaves() const { return true; }

private:
    void Autosave();
    void PlayLevelSound() const;
    void CreateChild(const engine::AssetRef<engine::Template>& prefab, const char* what);

    engine::SceneObject* _mark = nullptr;  // shown; a child of this screen, so gone with it
    double _markUntil = 0.0;               // unscaled time
};

}  // namespace yandrel
