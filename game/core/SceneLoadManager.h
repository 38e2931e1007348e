// Moves the app from the first scene to the language screen, and offers a shortcut to the
// main menu and to the next scene for controls that authors bind to it.
#pragma once

#include "engine/object/Component.h"

namespace yandrel {

class SceneLoadManager : public engine::Component {
public:
    int NextSceneIndex() const { return nextSceneIndex_; }

    // Loads the scene after the active one, replacing the loaded scenes.
    void LoadNextScene();
    void LoadMainMenu();

protected:
    void OnStart() override;

private:
    int nextSceneIndex_ = 1;
};

}  // namespace yandrel
