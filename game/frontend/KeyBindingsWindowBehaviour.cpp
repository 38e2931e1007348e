/*
 * Lets the player rebind keys and shows the current ones. A press on a row's button calls Choose,
 * which marks the action as waiting; OnUpdate then looks for the next key, stores it in the shared
 * KeyBindings, saves the settings and has ShowKeys rewrite the labels. While _choosing is set, the
 * static choosing flag in KeyBindings is set too, and both the end of a choice and OnDestroy must
 * clear it. The second component opens the window from its own button, one at a time.
 */
#include "game/frontend/KeyBindingsWindowBehaviour.h"

#include <cctype>

#include "engine/content/Registration.h"
#include "engine/content/SceneLoader.h"
#include "engine/input/Input.h"
#include "engine/object/SceneObject.h"
#include "engine/object/Time.h"
#include "engine/object/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/core/AppContext.h"
#include "game/frontend/FrontendHelpers.h"
#include "game/loca/LocaManager.h"
#include "game/persistence/PlayerSettings.h"

YANDREL_REGISTER_COMPONENT(yandrel::KeyBindingsWindowBehaviour, YFIELD(_rows), YFIELD(_resetButton),
                           YFIELD(_closeButton))
YANDREL_REGISTER_COMPONENT(yandrel::KeyBindingsButtonBehaviour, YFIELD(_window))

namespace yandrel {
namespace {

// Without a loca manager the text's id stands in for the text, so a label is not left blank for
// lack of one.
std::string Text(const std::string& locaId) {
    return AppContext::LocaManager ? AppContext::LocaManager->Get(locaId) : locaId;
}

// The rows are found by child names, "KeyButton" here and "Label" below, so renaming those objects
// in the content cuts them off. A missing step gives null, which the callers pass over.
engine::Button* KeyButtonOf(engine::SceneObject* row) {
    engine::SceneObject* button = row ? row->FindChild("KeyButton") : nullptr;
    return button ? button->GetComponent<engine::Button>() : nullptr;
}

engine::Text* LabelOf(engine::Button* button) {
    engine::SceneObject* label = button ? button->object().FindChild("Label") : nullptr;
    return label ? label->GetComponent<engine::Text>() : nullptr;
}

}  // namespace

std::string KeyBindingsWindowBehaviour::KeyLabel(engine::Key key) {
    using engine::Key;
    // Names that depend on the language come first; only keys missing from that table reach the
    // fixed names below.
    for (const auto& [named, locaId] : KEY_LOCA_IDS) {
        if (named == key) return Text(locaId);
    }
    switch (key) {
        // Written on the key caps alike in every language.
        case Key::Return:
            return "Enter";
        case Key::Escape:
            return "Esc";
        case Key::Tab:
            return "Tab";
        case Key::Shift:
            return "Shift";
        case Key::Backspace:
            return "Backspace";
        default: {
            std::string name = engine::KeyName(key);
            // The engine's name is put in capitals, so a key named "w" reads "W". The cast keeps
            // std::toupper from getting a negative value.
            for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            return name;
        }
    }
}

// A row is the child of _rows that bears the action's name from KeyBindings::ActionName.
engine::SceneObject* KeyBindingsWindowBehaviour::Row(KeyAction action) const {
    engine::SceneObject* rows = _rows.get();
    return rows ? rows->FindChild(KeyBindings::ActionName(action)) : nullptr;
}

void KeyBindingsWindowBehaviour::OnCreate() {
    const engine::Handle<KeyBindingsWindowBehaviour> self(this);
    std::vector<engine::Button*> buttons;
    // KeyAction values are taken to run from 0 to ACTIONS - 1, so the index serves as the action
    // here and in the other loops.
    for (int i = 0; i < KeyBindings::ACTIONS; ++i) {
        engine::Button* button = KeyButtonOf(Row(static_cast<KeyAction>(i)));
        if (!button) continue;
        button->onClick.AddListener([self, i] {
            if (KeyBindingsWindowBehaviour* window = self.get()) window->Choose(static_cast<KeyAction>(i));
        });
        buttons.push_back(button);
    }
    if (engine::Button* reset = _resetButton.get()) {
        reset->onClick.AddListener([self] {
            KeyBindingsWindowBehaviour* window = self.get();
            if (!window) return;
            // The bindings are reset first, since Save writes and ShowKeys reads whatever
            // KeyBindings::Current() holds then.
            KeyBindings::Current().ResetToDefaults();
            window->Save();
            window->ShowKeys();
        });
        buttons.push_back(reset);
    }
    if (engine::Button* close = _closeButton.get()) {
        close->onClick.AddListener([self] {
            if (KeyBindingsWindowBehaviour* window = self.get()) window->Close();
        });
        buttons.push_back(close);
    }
    FrontendHelpers::AddClickSound(world(), buttons, "KeyBindingsWindowBehaviour.OnCreate()");
    ShowKeys();
}

// Pressing another row while one waits just moves the choice: ShowKeys gives the first row its
// keys back and puts the waiting text on the new one.
void KeyBindingsWindowBehaviour::Choose(KeyAction action) {
    _choosing = static_cast<int>(action);
    _choosingSince = engine::Time::FrameCount();
    KeyBindings::SetChoosingKey(true);
    ShowKeys();
}

void KeyBindingsWindowBehaviour::ShowKeys() {
    // The waiting text doubles as a mark of the language the labels were written in; OnUpdate
    // compares it with a fresh lookup.
    _shownLanguageProbe = Text(WAITING_LOCA_ID);
    const KeyBindings& bindings = KeyBindings::Current();
    for (int i = 0; i < KeyBindings::ACTIONS; ++i) {
        engine::Text* label = LabelOf(KeyButtonOf(Row(static_cast<KeyAction>(i))));
        if (!label) continue;
        // With _choosing at -1 no index matches, so every row shows its keys.
        if (i == _choosing) {
            label->SetText(_shownLanguageProbe);
            continue;
        }
        std::string keys;
        for (engine::Key key : bindings.KeysOf(static_cast<KeyAction>(i))) {
            // Unknown entries are left out before the comma is added. W, Unknown and Shift give
            // "W, Shift"; an action with nothing but Unknown gives the dash.
            if (key == engine::Key::Unknown) continue;
            if (!keys.empty()) keys += ", ";
            keys += KeyLabel(key);
        }
        label->SetText(keys.empty() ? "–" : keys);
    }
}

void KeyBindingsWindowBehaviour::Save() const {
    PlayerSettings& settings = PlayerSettings::Shared();
    settings.SetKeyBindingsJson(KeyBindings::Current().ToJson());
    settings.Save();
}

void KeyBindingsWindowBehaviour::OnUpdate() {
    if (Text(WAITING_LOCA_ID) != _shownLanguageProbe) ShowKeys();
    // If the button was pressed in frame 100, frame 100 is passed over and keys count from frame
    // 101. Otherwise a key that pressed the button would be taken as the choice at once.
    if (_choosing < 0 || engine::Time::FrameCount() <= _choosingSince) return;
    // Keyboard keys only: a controller's buttons keep their jobs.
    for (int k = static_cast<int>(engine::Key::Escape); k < static_cast<int>(engine::Key::PadUp); ++k) {
        const auto key = static_cast<engine::Key>(k);
        if (!engine::Input::GetKeyDown(key)) continue;
        if (key != engine::Key::Escape) {
            KeyBindings::Current().SetKey(static_cast<KeyAction>(_choosing), 0, key);
            Save();
        }
        // Escape ends the waiting just as a chosen key does, only without a change or a save. The
        // return below means that of two keys pressed in one frame the one with the lower value
        // counts.
        _choosing = -1;
        KeyBindings::SetChoosingKey(false);
        ShowKeys();
        return;
    }
}

void KeyBindingsWindowBehaviour::OnBackKey() {
    Close();
}

// The Close button and the back key both end here; the rest of the tidying is left to OnDestroy.
void KeyBindingsWindowBehaviour::Close() {
    world().Destroy(&object());
}

void KeyBindingsWindowBehaviour::OnDestroy() {
    // The flag is static and outlives the window, so closing in the middle of a choice must clear
    // it or it would stay set.
    if (_choosing >= 0) KeyBindings::SetChoosingKey(false);
    for (int i = 0; i < KeyBindings::ACTIONS; ++i) {
        if (engine::Button* b = KeyButtonOf(Row(static_cast<KeyAction>(i)))) b->onClick.RemoveAllListeners();
    }
    for (auto* handle : {&_resetButton, &_closeButton}) {
        if (engine::Button* b = handle->get()) b->onClick.RemoveAllListeners();
    }
}

void KeyBindingsButtonBehaviour::OnCreate() {
    auto* button = object().GetComponent<engine::Button>();
    if (!button) return;
    const engine::Handle<KeyBindingsButtonBehaviour> self(this);
    FrontendHelpers::AddClickSound(world(), {button}, "KeyBindingsButtonBehaviour.OnCreate()");
    button->onClick.AddListener([self] {
        KeyBindingsButtonBehaviour* opener = self.get();
        // A second click while a window is open does nothing, so two windows cannot wait for keys
        // side by side.
        if (!opener || opener->world().FindFirst<KeyBindingsWindowBehaviour>()) return;
        engine::Instantiate(opener->world(), opener->_window, nullptr);
    });
}

void KeyBindingsButtonBehaviour::OnDestroy() {
    if (auto* button = object().GetComponent<engine::Button>()) button->onClick.RemoveAllListeners();
}

}  // namespace yandrel
