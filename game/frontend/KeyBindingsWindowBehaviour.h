// The window where the player gives the keyboard's actions keys of their own, opened by one
// button of the settings screen (KeyBindingsButtonBehaviour). Each row names an action and shows
// its keys on a button; pressing it waits for the next key (a keyboard key; Escape leaves the
// keys as they were), which takes the action's first place and leaves every other action that
// had it. Defaults puts back the game's keys. Every change is written to the player's settings
// file at once. The back key and Close close it.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "engine/content/Assets.h"
#include "engine/content/Registry.h"
#include "engine/content/Template.h"
#include "engine/object/Component.h"
#include "engine/object/Handle.h"
#include "game/core/IBackKeyTarget.h"
#include "game/core/KeyBindings.h"

namespace engine {
class Button;
class SceneObject;
}  // namespace engine

namespace yandrel {

class KeyBindingsWindowBehaviour : public engine::Component, public IBackKeyTarget {
    YANDREL_REFLECT
public:
    static constexpr const char* WAITING_LOCA_ID = "loc_keys_waiting";
    // The keys whose names are the player's language's (the others are written as on the cap).
    static constexpr std::pair<engine::Key, const char*> KEY_LOCA_IDS[] = {
        {engine::Key::Up, "loc_key_up"},       {engine::Key::Down, "loc_key_down"},
        {engine::Key::Left, "loc_key_left"},   {engine::Key::Right, "loc_key_right"},
        {engine::Key::Space, "loc_key_space"},
    };

    bool TakesBackKey() const override { return true; }
    void OnBackKey() override;

    // How a key is written on its button ("W", "Shift", the arrows in the player's language).
    static std::string KeyLabel(engine::Key key);

protected:
    void OnCreate() override;
    // Waits for the key being chosen; follows the language.
    void OnUpdate() override;
    void OnDestroy() override;

private:
    void Choose(KeyAction action);
    void ShowKeys();
    void Save() const;
    void Close();
    engine::SceneObject* Row(KeyAction action) const;

    engine::Handle<engine::SceneObject> _rows;
    engine::Handle<engine::Button> _resetButton;
    engine::Handle<engine::Button> _closeButton;
    // The action waiting for its key, and the frame its button was pressed in (the key that
    // pressed it is not the chosen key).
    int _choosing = -1;
    int64_t _choosingSince = 0;
    std::string _shownLanguageProbe;
};

// On the settings screen's keys button: opens the keys window.
class KeyBindingsButtonBehaviour : public engine::Component {
    YANDREL_REFLECT
protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    engine::AssetRef<engine::Template> _window;
};

}  // namespace yandrel
