/*
 * Turns the state of keys and controller buttons into answers about actions. The fixed table
 * kActions supplies each action's settings name, default keys and controller button, while _keys
 * holds the current choice. Read starts from the defaults and passes the keys it accepts through
 * SetKey, so a key sits in one place at most. Down and Held ask the engine on each call and keep
 * no key state of their own.
 */
#include "game/core/KeyBindings.h"

#include <nlohmann/json.hpp>

#include "engine/object/Time.h"

namespace yandrel {
namespace {

using engine::Key;

struct ActionInfo {
    const char* name;
    KeyBindings::Keys defaults;
    Key controller;
};

// Indexed by the numeric value of KeyAction, so the rows must stay in the order of that enum. The
// names are also the keys of the settings object: renaming one makes Read miss the player's saved
// entry.
const std::array<ActionInfo, KeyBindings::ACTIONS> kActions = {{
    {"walkUp", {Key::W, Key::Up}, Key::PadUp},
    {"walkDown", {Key::S, Key::Down}, Key::PadDown},
    {"walkLeft", {Key::A, Key::Left}, Key::PadLeft},
    {"walkRight", {Key::D, Key::Right}, Key::PadRight},
    {"run", {Key::Shift, Key::Unknown}, Key::Unknown},
    {"press", {Key::Return, Key::Space}, Key::PadA},
    {"back", {Key::Escape, Key::Unknown}, Key::PadB},
    {"nextFocus", {Key::Tab, Key::Unknown}, Key::Unknown},
    {"previousInteractable", {Key::Q, Key::Unknown}, Key::PadLeftShoulder},
    {"nextInteractable", {Key::E, Key::Unknown}, Key::PadRightShoulder},
}};

// Controller buttons are not the player's to move; only keyboard keys are bound.
bool Bindable(Key key) {
    // Relies on the keyboard keys standing before PadUp in engine::Key.
    return key != Key::Unknown && static_cast<int>(key) < static_cast<int>(Key::PadUp);
}

bool gChoosingKey = false;

}  // namespace

void KeyBindings::SetChoosingKey(bool choosing) {
    gChoosingKey = choosing;
}

bool KeyBindings::ChoosingKey() {
    return gChoosingKey;
}

KeyBindings::KeyBindings() {
    ResetToDefaults();
    // With zeros, every action would count as claimed while the frame counter stands at 0.
    _claimedFrame.fill(-1);
}

// A claim needs no clearing: it stops matching as soon as the frame count moves on.
void KeyBindings::Claim(KeyAction action) const {
    _claimedFrame[static_cast<int>(action)] = engine::Time::FrameCount();
}

bool KeyBindings::Claimed(KeyAction action) const {
    return _claimedFrame[static_cast<int>(action)] == engine::Time::FrameCount();
}

KeyBindings& KeyBindings::Current() {
    static KeyBindings current;
    return current;
}

const char* KeyBindings::ActionName(KeyAction action) {
    const int i = static_cast<int>(action);
    return i >= 0 && i < ACTIONS ? kActions[i].name : "unknown";
}

std::optional<KeyAction> KeyBindings::ActionFromName(std::string_view name) {
    for (int i = 0; i < ACTIONS; ++i) {
        if (name == kActions[i].name) return static_cast<KeyAction>(i);
    }
    return std::nullopt;
}

engine::Key KeyBindings::ControllerKey(KeyAction action) {
    return kActions[static_cast<int>(action)].controller;
}

void KeyBindings::SetKey(KeyAction action, int slot, engine::Key key) {
    if (slot < 0 || slot >= KEYS_PER_ACTION) return;
    if (key != Key::Unknown && !Bindable(key)) return;
    if (key != Key::Unknown) {
        // The sweep covers this action's own places too, so a key moved from slot 0 to slot 1 is
        // not kept twice. Giving W to Run turns WalkUp's {W, Up} into {Unknown, Up}.
        for (Keys& keys : _keys) {
            for (Key& k : keys) {
                if (k == key) k = Key::Unknown;
            }
        }
    }
    _keys[static_cast<int>(action)][slot] = key;
}

void KeyBindings::ResetToDefaults() {
    for (int i = 0; i < ACTIONS; ++i) _keys[i] = kActions[i].defaults;
}

bool KeyBindings::Down(KeyAction action) const {
    if (gChoosingKey) return false;
    for (Key k : KeysOf(action)) {
        if (k != Key::Unknown && engine::Input::GetKeyDown(k)) return true;
    }
    const Key pad = ControllerKey(action);
    return pad != Key::Unknown && engine::Input::GetKeyDown(pad);
}

bool KeyBindings::Held(KeyAction action) const {
    if (gChoosingKey) return false;
    for (Key k : KeysOf(action)) {
        if (k != Key::Unknown && engine::Input::GetKey(k)) return true;
    }
    const Key pad = ControllerKey(action);
    return pad != Key::Unknown && engine::Input::GetKey(pad);
}

std::string KeyBindings::ToJson() const {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    for (int i = 0; i < ACTIONS; ++i) {
        nlohmann::ordered_json keys = nlohmann::ordered_json::array();
        for (Key k : _keys[i]) {
            // Empty places are not written, so {Unknown, Up} becomes a list of one name, which
            // Read puts back in slot 0.
            if (k != Key::Unknown) keys.push_back(engine::KeyName(k));
        }
        json[kActions[i].name] = std::move(keys);
    }
    return json.dump();
}

void KeyBindings::Read(std::string_view text) {
    ResetToDefaults();
    // With exceptions turned off, text that does not parse gives a discarded value, which is no
    // object, and the defaults stay.
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_object()) return;
    for (int i = 0; i < ACTIONS; ++i) {
        const auto entry = json.find(kActions[i].name);
        if (entry == json.end() || !entry->is_array() || entry->size() > KEYS_PER_ACTION) continue;
        Keys keys{Key::Unknown, Key::Unknown};
        // One name that is not a bindable key rejects the whole entry. An empty list passes, so an
        // action the player left without keys stays that way.
        bool understood = true;
        for (size_t slot = 0; slot < entry->size(); ++slot) {
            const auto& name = (*entry)[slot];
            keys[slot] = name.is_string() ? engine::KeyFromName(name.get<std::string>()) : Key::Unknown;
            understood = understood && Bindable(keys[slot]);
        }
        if (!understood) continue;
        // The defaults go first, or a list of one key would leave the second default in place.
        // When two actions list the same key, the later one in action order gets it.
        _keys[i] = {Key::Unknown, Key::Unknown};
        for (int slot = 0; slot < KEYS_PER_ACTION; ++slot) {
            if (keys[slot] != Key::Unknown) SetKey(static_cast<KeyAction>(i), slot, keys[slot]);
        }
    }
}

}  // namespace yandrel
