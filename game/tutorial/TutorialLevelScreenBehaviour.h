// The tutorial level's screen: a level screen that, before its first frame, loads the
// Tutorial scene (its begin area, window and steps) on top of the in-game scene, and unloads
// it again when every tutorial step is done. The level itself stays until the story moves on.
#pragma once

#include "game/story/LevelScreenBehaviour.h"

namespace yandrel {

class TutorialLevelScreenBehaviour : public LevelScreenBehaviour {
public:
    bool IsTutorialLevel() const override { return true; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;
    bool Autosaves() const override { return false; }

private:
    void QuitTutorial();
};

}  // namespace yandrel
