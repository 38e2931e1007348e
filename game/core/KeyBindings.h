// Which keys do what: each action of the keyboard has up to two keys of the player's choice
// (kept in the player's settings file as "keyBindings", an object of key-name lists by action),
// and a game controller's fixed button beside them. Previous focus is the run key held with the
// focus key, as Shift+Tab is. A key given to one action is taken from any other, so no key does
// two things.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/input/Input.h"

namespace yandrel {

enum class KeyAction {
    WalkUp,
    WalkDown,
    WalkLeft,
    WalkRight,
    Run,
    Press,
    Back,
    NextFocus,
    PreviousInteractable,
    NextInteractable,
    Count
};

class KeyBindings {
public:
    static constexpr int ACTIONS = static_cast<int>(KeyAction::Count);
    static constexpr int KEYS_PER_ACTION = 2;
    using Keys = std::array<engine::Key, KEYS_PER_ACTION>;

    KeyBindings();

    // The bindings of this run (the defaults until the settings are read into them).
    static KeyBindings& Current();

    // The name of an action in the settings file and in texts ("walkUp").
    static const char* ActionName(KeyAction action);
    static std::optional<KeyAction> ActionFromName(std::string_view name);
    // The controller button that does the action too; Unknown for none.
    static engine::Key ControllerKey(KeyAction action);

    // Key::Unknown marks an empty place.
    const Keys& KeysOf(KeyAction action) const { return _keys[static_cast<int>(action)]; }
    // Puts `key` in place `slot` (0 or 1) of the action and takes it from every other action.
    void SetKey(KeyAction action, int slot, engine::Key key);
    void ResetToDefaults();

    // While the player chooses a key for an action, no key does its job (the keys window reads
    // the keys itself).
    static void SetChoosingKey(bool choosing);
    static bool ChoosingKey();

    // The action's key (or its controller button) went down in this frame / is held; never
    // while a key is being chosen.
    bool Down(KeyAction action) const;
    bool Held(KeyAction action) const;

    // The JSON object of the settings file; Read keeps the default of any action that it
    // does not find or cannot understand, so an old or damaged entry still plays.
    std::string ToJson() const;
    void Read(std::string_view json);

    // A press that one part of the game acted on is not acted on again by another in the same
    // frame (the focus pressed a button: the tutorial does not take the same key as its tap).
    void Claim(KeyAction action) const;
    bool Claimed(KeyAction action) const;

    bool operator==(const KeyBindings& other) const { return _keys == other._keys; }

private:
    std::array<Keys, ACTIONS> _keys;
    mutable std::array<int64_t, ACTIONS> _claimedFrame{};
};

}  // namespace yandrel
