// The in-game menu that every level screen creates as its child: a pause button, and the
// paused menu it opens (controls locked) with the sound switch, back to the game, save, and
// back to the main menu. The pause button hides itself while any window locks the controls.
// Saving records the current level, whether this is the tutorial's first level and the
// accepted decisions in the player profile, writes the profile file, and only then confirms;
// when the file cannot be written the save window says so and the profile's saved game stays
// what the file still holds.
// The template puts its GameplayControlsTriggerBehaviour (on the menu's own object) before this
// component: disabled in reverse order, the menu has stopped listening when a paused menu's
// trigger, torn down with its level, announces that the controls are free.
#pragma once

#include "engine/content/Assets.h"
#include "engine/content/Registry.h"
#include "engine/object/Component.h"
#include "engine/object/Handle.h"
#include "game/core/IBackKeyTarget.h"
#include "engine/render/Texture.h"

namespace engine {
class Button;
class Image;
}  // namespace engine

namespace yandrel {

class GameplayControlsTriggerBehaviour;
class SaveGameWindowBehaviour;

class IngameMenuBehaviour : public engine::Component, public IBackKeyTarget {
    YANDREL_REFLECT
public:
    // The back key pauses while the pause button is shown and goes back to the game from the paused menu.
    bool TakesBackKey() const override;
    void OnBackKey() override;
    bool IsPaused() const;

protected:
    // Frees the controls, shows the sound picture of the current setting, hides the paused
    // menu, adds the click sound to the five buttons and then their handlers.
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Pause();
    void ChangeSoundSetting();
    void ReturnToGame();
    void SaveGame();
    void ReturnToMenu();
    void AttachCorrectSoundButtonSprite();
    void SetPausedMenuShown(bool shown);
    void HidePauseButton();
    void ShowPauseButton();

    engine::Handle<engine::Button> _pauseButton;
    engine::Handle<engine::Image> _pausedMenuPanel;
    engine::Handle<engine::Button> _soundButton;
    engine::AssetRef<engine::Sprite> _soundOnSprite;
    engine::AssetRef<engine::Sprite> _soundOffSprite;
    engine::Handle<engine::Button> _returnToGameButton;
    engine::Handle<engine::Button> _saveButton;
    engine::Handle<engine::Button> _returnToMenuButton;
    engine::Handle<SaveGameWindowBehaviour> _saveGameWindow;
    engine::Handle<GameplayControlsTriggerBehaviour> _controlsTrigger;
};

}  // namespace yandrel
