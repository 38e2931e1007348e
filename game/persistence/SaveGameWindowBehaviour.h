// The small window that answers the in-game menu's save: "saved" once the profile file was
// written, or "could not be saved" when writing it failed. Where the files are copied on to
// other storage (the browser's IndexedDB), a save is done only once that copy is: until then
// the window says it is saving and OK waits, and a copy that failed is a failed save. Its OK button closes it and gives
// the controls back. It sits under the in-game menu's object, whose control-locking
// component it shares: the menu's pause locked the controls, OK frees them.
#pragma once

#include "engine/content/Registry.h"
#include "engine/object/Component.h"
#include "engine/object/Handle.h"
#include "game/core/IBackKeyTarget.h"

namespace engine {
class Button;
class Image;
class SceneObject;
}  // namespace engine

namespace yandrel {

class GameplayControlsTriggerBehaviour;

class SaveGameWindowBehaviour : public engine::Component, public IBackKeyTarget {
    YANDREL_REFLECT
public:
    // While shown, the back key is its OK.
    bool TakesBackKey() const override;
    void OnBackKey() override;
    // The confirmation: the game was saved.
    void Show();
    // The same window saying that the game could not be saved.
    void ShowFailed();
    bool IsShown() const;

protected:
    // Takes the control-locking component of the parent object, adds the click sound to OK,
    // then Hide.
    void OnStart() override;
    void OnDestroy() override;
    // A save waiting for the storage's copy.
    void OnUpdate() override;

private:
    void Open(bool saved);
    void ShowState(bool saving, bool saved);
    void Hide();
    GameplayControlsTriggerBehaviour* ControlsFreeze();

    engine::Handle<engine::Button> _okButton;
    engine::Handle<engine::SceneObject> _windowPanel;
    engine::Handle<engine::Image> _raycastBlocker;
    // The two texts of the window; one of them is shown.
    engine::Handle<engine::SceneObject> _savedMessage;
    engine::Handle<engine::SceneObject> _failedMessage;
    // Shown while the save waits for the storage's copy.
    engine::Handle<engine::SceneObject> _savingMessage;
    bool _waitingForStorage = false;
    engine::Handle<GameplayControlsTriggerBehaviour> _controlsFreeze;
};

}  // namespace yandrel
